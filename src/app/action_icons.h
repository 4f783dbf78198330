// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's icons, drawn in code so the program needs no image files.
#include <QIcon>

namespace kvx {

// Icons of the window's actions, by their place in the image list: 0 new, 1 open, 2 save,
// 4 program, 5 read, 6 compare, 7 port, 8 program changes. Any other index gives an empty icon.
QIcon ActionIcon(int index);

// The window's own icon: the controller (the installed theme icon when there is one).
QIcon ProgramIcon();

}  // namespace kvx
