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

#include "app/pages/page_ui.h"
#include "app/pages/secret_edit.h"
#include "model/general_page.h"
#include "model/item_lists.h"

namespace kvx {

GeneralPageWidget::GeneralPageWidget(QWidget* parent) : PageWidget(parent) {
    setObjectName(QStringLiteral("Panel1"));
    QVBoxLayout* page = NewPageLayout(this);

    QGroupBox* security = NewGroup(QStringLiteral(" Безопасность "), this);
    auto* grid = new QGridLayout(security);
    grid->setColumnStretch(0, 1);

    pin_ = NewMaskedEdit(QStringLiteral("MaskEditPIN"), QStringLiteral("00000000; "), security);
    EchoHash(pin_);
    pinButton_ = new QPushButton(QStringLiteral("Установить"), security);
    pinButton_->setObjectName(QStringLiteral("Button1"));
    pinButton_->setToolTip(
        QStringLiteral("Установить PIN-код и попытаться зарегистрироваться в сети"));
    auto* pinRow = new QHBoxLayout;
    pinRow->addWidget(pin_);
    pinRow->addWidget(pinButton_);
    pinRow->addStretch();
    grid->addWidget(NewWrappedLabel(QStringLiteral("PIN код"), security), 0, 0);
    grid->addLayout(pinRow, 0, 1);

    smsCentre_ = NewMaskedEdit(QStringLiteral("MaskEditSMSCA"),
                               QStringLiteral("#00000000000000000; "), security);
    grid->addWidget(NewWrappedLabel(QStringLiteral("Номер телефона SMS центра"), security), 1, 0);
    grid->addWidget(smsCentre_, 1, 1);

    smsPassword_ =
        new SecretEdit(QStringLiteral("MaskEditPassword"), QStringLiteral("nnnnnnnn; "), security);
    grid->addWidget(NewWrappedLabel(QStringLiteral("Пароль доступа для SMS управления"), security),
                    2, 0);
    grid->addWidget(smsPassword_, 2, 1);

    dtmfPassword_ =
        new SecretEdit(QStringLiteral("MaskEditDTMFPass"), QStringLiteral("0000; "), security);
    grid->addWidget(NewWrappedLabel(QStringLiteral("Пароль доступа для DTMF управления"), security),
                    3, 0);
    grid->addWidget(dtmfPassword_, 3, 1);

    ack_ = NewCheckBox(QStringLiteral("CheckBoxACK"),
                       QStringLiteral("Всегда пдтверждать выполнение SMS команды"), security);
    controlOnlyList_ =
        NewCheckBox(QStringLiteral("CheckBoxControlOnlyList"),
                    QStringLiteral("SMS управление только с телефонов из списка"), security);
    dtmfControlOnlyList_ =
        NewCheckBox(QStringLiteral("CheckBoxDTMFControlOnlyList"),
                    QStringLiteral("DTMF управление только с телефонов из списка"), security);
    grid->addWidget(ack_, 4, 0, 1, 2);
    grid->addWidget(controlOnlyList_, 5, 0, 1, 2);
    grid->addWidget(dtmfControlOnlyList_, 6, 0, 1, 2);
    page->addWidget(security);

    QGroupBox* priority =
        NewGroup(QStringLiteral(" Принцип чередования соединений при дозвоне "), this);
    dialPriority_ = NewList(QStringLiteral("ComboBoxDialPriority"), kDialPriorityItems, priority);
    WidenPopup(dialPriority_);
    (new QVBoxLayout(priority))->addWidget(dialPriority_);
    page->addWidget(priority);

    QGroupBox* mute = NewGroup(QStringLiteral(" Режим радиомолчания "), this);
    radioMute_ = NewCheckBox(QStringLiteral("CheckBoxRadioMute"), QStringLiteral("Включен"), mute);
    (new QVBoxLayout(mute))->addWidget(radioMute_);
    page->addWidget(mute);

    QGroupBox* protocol =
        NewGroup(QStringLiteral(" Тип модемного соединения для исходящих вызовов "), this);
    dataProtocol_ = NewList(QStringLiteral("ComboBoxDATAProtocol"), kDataProtocolItems, protocol);
    auto* protocolRow = new QHBoxLayout(protocol);
    protocolRow->addWidget(dataProtocol_);
    protocolRow->addStretch();
    page->addWidget(protocol);
    page->addStretch();
    TightenGroups(this);
}

GeneralPage GeneralPageWidget::Values() const {
    GeneralPage page;
    page.ack = ack_->isChecked();
    page.controlOnlyList = controlOnlyList_->isChecked();
    page.dtmfControlOnlyList = dtmfControlOnlyList_->isChecked();
    page.dialPriority = dialPriority_->currentIndex();
    page.radioMute = radioMute_->isChecked();
    page.dataProtocol = dataProtocol_->currentIndex();
    page.dtmfPassword = ToImageText(dtmfPassword_->text());
    page.smsPassword = ToImageText(smsPassword_->text());
    page.pin = ToImageText(MaskedText(pin_));
    page.smsCentre = ToImageText(MaskedText(smsCentre_));
    return page;
}

void GeneralPageWidget::SetValues(const GeneralPage& page) {
    ack_->setChecked(page.ack);
    controlOnlyList_->setChecked(page.controlOnlyList);
    dtmfControlOnlyList_->setChecked(page.dtmfControlOnlyList);
    SelectItem(dialPriority_, page.dialPriority);
    radioMute_->setChecked(page.radioMute);
    SelectItem(dataProtocol_, page.dataProtocol);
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
    SetValues(LoadGeneralPage(images, pageType));
}

}  // namespace kvx
