// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window_options.h"

namespace kvx {

WindowOptions ParseWindowOptions(const QStringList& arguments) {
    WindowOptions options;
    bool optionsEnded = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        if (a.isEmpty()) {
            continue;  // an empty field code of a launcher, not a file
        } else if (!optionsEnded && a == QLatin1String("--")) {
            optionsEnded = true;
        } else if (!optionsEnded && a == QLatin1String("--data-dir")) {
            options.dataFolder = true;
        } else if (!optionsEnded && a == QLatin1String("--screenshot-dir")) {
            if (i + 1 >= arguments.size()) {
                options.error = QStringLiteral("--screenshot-dir needs a folder");
                return options;
            }
            options.screenshotDir = arguments.at(++i);
        } else if (!optionsEnded && a.startsWith(QLatin1Char('-')) && a.size() > 1) {
            options.error = QStringLiteral("unknown option %1").arg(a);
            return options;
        } else if (options.file.isEmpty()) {
            options.file = a;
        } else {
            options.error = QStringLiteral("one configuration file at most, not also %1").arg(a);
            return options;
        }
    }
    return options;
}

QString WindowUsage() {
    return QStringLiteral("usage: kvx3180-programmer [--data-dir] [FILE.cnt]");
}

}  // namespace kvx
