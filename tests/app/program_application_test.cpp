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
    QString text;
    QString caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    WhenModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (box == nullptr) return modal->close(), void();
        text = box->text();
        caption = box->windowTitle();
        icon = box->icon();
        box->button(QMessageBox::Ok)->click();
    });
    Thrower thrower;
    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
    bool later = false;
    QTimer::singleShot(0, [&later] { later = true; });
    QTRY_VERIFY(later);  // events after the error are still delivered
    QCOMPARE(text, QStringLiteral("Unable to open com port"));
    QCOMPARE(caption, QStringLiteral("Программатор GSM/GPS контроллера KVX3180"));
    QCOMPARE(icon, QMessageBox::Critical);
}

}  // namespace kvx::test

int main(int argc, char* argv[]) {
    kvx::ProgramApplication app(argc, argv);
    kvx::test::ProgramApplicationTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "program_application_test.moc"
