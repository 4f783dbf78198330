// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/pages/general_page_widget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/pages/bound_controls.h"
#include "app/pages/page_ui.h"
#include "app/pages/secret_edit.h"
#include "model/general_page.h"

namespace kvx {

using namespace fields;

// Builds the security group (PIN with its button, SMS centre, two secret passwords and three
// flags), then the priority, mute and protocol groups. Only the four text edits and the PIN button
// are kept as members; the lists and flags are found later by name.
GeneralPageWidget::GeneralPageWidget(QWidget* parent) : PageWidget(parent) {
    setObjectName(QStringLiteral("Panel1"));
    QVBoxLayout* page = NewPageLayout(this);

    QGroupBox* security = NewGroup(GroupTitle(fields::kSecurityGroup), this);
    auto* grid = new QGridLayout(security);
    grid->setColumnStretch(0, 1);

    // Eight optional digits, with spaces as blanks.
    pin_ = NewMaskedEdit(FromUtf8(kPin.field.control), QStringLiteral("00000000; "), security);
    EchoHash(pin_);
    pinButton_ = new QPushButton(tr("Установить"), security);
    pinButton_->setObjectName(QStringLiteral("Button1"));
    pinButton_->setToolTip(tr("Установить PIN-код и попытаться зарегистрироваться в сети"));
    // Edit, button, then a stretch, so the pair stays at the left of column 1.
    auto* pinRow = new QHBoxLayout;
    pinRow->addWidget(pin_);
    pinRow->addWidget(pinButton_);
    pinRow->addStretch();
    grid->addWidget(NewWrappedLabel(Caption(kPin.field), security), 0, 0);
    grid->addLayout(pinRow, 0, 1);

    // Uses the same mask as the connection page's phone number: an optional sign, then up to
    // seventeen digits.
    smsCentre_ = NewMaskedEdit(FromUtf8(kSmsCentre.field.control),
                               QStringLiteral("#00000000000000000; "), security);
    grid->addWidget(NewWrappedLabel(Caption(kSmsCentre.field), security), 1, 0);
    grid->addWidget(smsCentre_, 1, 1);

    // In the mask, 'n' allows one letter or digit, so the SMS password takes up to eight of them.
    // The DTMF password below takes up to four digits.
    smsPassword_ = new SecretEdit(FromUtf8(kSmsPassword.field.control),
                                  QStringLiteral("nnnnnnnn; "), security);
    grid->addWidget(NewWrappedLabel(Caption(kSmsPassword.field), security), 2, 0);
    grid->addWidget(smsPassword_, 2, 1);

    dtmfPassword_ =
        new SecretEdit(FromUtf8(kDtmfPassword.field.control), QStringLiteral("0000; "), security);
    grid->addWidget(NewWrappedLabel(Caption(kDtmfPassword.field), security), 3, 0);
    grid->addWidget(dtmfPassword_, 3, 1);

    // Each flag spans both grid columns, since it has no separate caption.
    grid->addWidget(NewCheckBox(kAck, security), 4, 0, 1, 2);
    grid->addWidget(NewCheckBox(kControlOnlyList, security), 5, 0, 1, 2);
    grid->addWidget(NewCheckBox(kDtmfControlOnlyList, security), 6, 0, 1, 2);
    page->addWidget(security);

    // The list's caption is its group's title.
    QGroupBox* priority = NewGroup(GroupTitle(kDialPriority.field.caption), this);
    QComboBox* dialPriority = NewList(kDialPriority, priority);
    WidenPopup(dialPriority);
    (new QVBoxLayout(priority))->addWidget(dialPriority);
    page->addWidget(priority);

    QGroupBox* mute = NewGroup(GroupTitle(kRadioMute.field.group), this);
    (new QVBoxLayout(mute))->addWidget(NewCheckBox(kRadioMute, mute));
    page->addWidget(mute);

    QGroupBox* protocol = NewGroup(GroupTitle(kDataProtocol.field.caption), this);
    auto* protocolRow = new QHBoxLayout(protocol);
    protocolRow->addWidget(NewList(kDataProtocol, protocol));
    // The stretch keeps the protocol list at its natural width.
    protocolRow->addStretch();
    page->addWidget(protocol);
    page->addStretch();
    TightenGroups(this);
}

// The binding walk runs first. The four text values are then assigned from the member edits, so
// those assignments are the values returned for these fields.
GeneralPage GeneralPageWidget::Values() const {
    GeneralPage page;
    ReadBound(bindings::kGeneral, *this, page);
    page.dtmfPassword = ToImageText(dtmfPassword_->text());
    page.smsPassword = ToImageText(smsPassword_->text());
    // Masked edits are read through MaskedText; the secret edits are read with text().
    page.pin = ToImageText(MaskedText(pin_));
    page.smsCentre = ToImageText(MaskedText(smsCentre_));
    return page;
}

void GeneralPageWidget::SetValues(const GeneralPage& page) {
    // ShowBound runs first and the four edits are written last, so these direct writes are what
    // the edits end up showing.
    ShowBound(bindings::kGeneral, *this, page);
    dtmfPassword_->setText(FromImageText(page.dtmfPassword));
    smsPassword_->setText(FromImageText(page.smsPassword));
    pin_->setText(FromImageText(page.pin));
    smsCentre_->setText(FromImageText(page.smsCentre));
}

void GeneralPageWidget::StorePage(Images& images, int pageType) {
    StoreGeneralPage(Values(), images, pageType);
}

void GeneralPageWidget::LoadPage(Images& images, int pageType) {
    // A password revealed on an earlier visit is hidden again.
    smsPassword_->conceal();
    dtmfPassword_->conceal();
    // Runs after the passwords are concealed, so the new values appear hidden.
    SetValues(LoadGeneralPage(images, pageType));
}

}  // namespace kvx
