// SPDX-License-Identifier: GPL-3.0-or-later
// An error that escapes an event handler is shown in the error box and the program goes on.
#include "app/program_application.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>
#include <stdexcept>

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

}  // namespace kvx::test

int main(int argc, char* argv[]) {
    kvx::ProgramApplication app(argc, argv);
    kvx::test::ProgramApplicationTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "program_application_test.moc"
