// SPDX-License-Identifier: GPL-3.0-or-later
// An error that escapes an event handler is shown in the error box and the program goes on; Qt's
// own dialogs and buttons speak Russian.
#include "app/program_application.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <stdexcept>

#include "app/window_language.h"
#include "modal_helper.h"

namespace kvx::test {

namespace {

// Throws from its event handler, as a slot does when the port layer raises an error.
class Thrower : public QObject {
  public:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::User) throw std::runtime_error("Unable to open com port");
        return QObject::event(event);
    }
};

}  // namespace

class ProgramApplicationTest : public QObject {
    Q_OBJECT
  private slots:
    void escapedErrorIsShownAndProgramGoesOn();
    void qtOwnTextsAreRussian();
};

void ProgramApplicationTest::escapedErrorIsShownAndProgramGoesOn() {
    SeenMessageBox seen;
    WhenMessageBox(seen);
    Thrower thrower;
    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
    bool later = false;
    QTimer::singleShot(0, [&later] { later = true; });
    QTRY_VERIFY(later);  // events after the error are still delivered
    QCOMPARE(seen.text, QStringLiteral("Unable to open com port"));
    QCOMPARE(seen.caption, QStringLiteral("Программатор GSM/GPS контроллера KVX3180"));
    QCOMPARE(seen.icon, QMessageBox::Critical);
}

void ProgramApplicationTest::qtOwnTextsAreRussian() {
    QDialogButtonBox buttons(QDialogButtonBox::Cancel | QDialogButtonBox::Yes |
                             QDialogButtonBox::No | QDialogButtonBox::Close);
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Отмена"));
    QCOMPARE(buttons.button(QDialogButtonBox::Yes)->text(), QStringLiteral("&Да"));
    QCOMPARE(buttons.button(QDialogButtonBox::No)->text(), QStringLiteral("&Нет"));
    QCOMPARE(buttons.button(QDialogButtonBox::Close)->text(), QStringLiteral("Закрыть"));

    // Qt's own file dialog, as the open and save dialogs show it where the desktop has none.
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    const auto label = [&dialog](const char* name) {
        const auto* found = dialog.findChild<QLabel*>(QString::fromLatin1(name));
        return found != nullptr ? found->text() : QString();
    };
    QCOMPARE(label("lookInLabel"), QStringLiteral("Перейти к:"));
    QCOMPARE(label("fileNameLabel"), QStringLiteral("&Имя файла:"));
    QCOMPARE(label("fileTypeLabel"), QStringLiteral("Типы файлов:"));
    const auto* box = dialog.findChild<QDialogButtonBox*>();
    QVERIFY(box != nullptr);
    QCOMPARE(box->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Отмена"));
}

}  // namespace kvx::test

int main(int argc, char* argv[]) {
    kvx::ProgramApplication app(argc, argv);
    kvx::InstallLanguage(app, kvx::Language::Russian);
    kvx::test::ProgramApplicationTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "program_application_test.moc"
