// SPDX-License-Identifier: GPL-3.0-or-later
// Each page kind maps its named controls to the model's page values and back: a page stored from
// the controls writes what the model writes for the same values, and a page loaded from crafted
// images shows each value in the control that owns it.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QtTest>
#include <functional>
#include <memory>
#include <vector>

#include "app/pages/key_grid.h"
#include "app/pages/numeric_up_down.h"
#include "app/pages/page_factory.h"
#include "app/pages/page_ui.h"
#include "model/defaults.h"
#include "model/page_values.h"

using namespace kvx;

namespace {

// What one control must show: a check state, an item index, a value or a text. A key grid cell
// is named "StringGrid1" with its row and column.
struct Expect {
    // Object name looked up on the page widget. Several expectations may share a name:
    // CheckBoxReleEn carries both its caption and its check, and every key grid cell uses
    // StringGrid1.
    QString control;
    // The value's type decides how Shown reads and Set writes the control. A QString compares
    // text, a Qt::CheckState compares a three-state check, and anything else is read as a bool or
    // an int.
    QVariant value;
    // Row and column stay -1 for ordinary controls. Only key grid cells set them: column 0 selects
    // the key code and column 1 the user name, as Shown and Set read them.
    int row = -1;
    int column = -1;
};

// Used for headings and captions, which the model returns as UTF-8 std::string rather than as
// image-encoded bytes, so they skip FromImageText.
QString Utf8(const std::string& text) {
    return QString::fromStdString(text);
}
// Page values hold Windows-1251 bytes; the screen shows Unicode.
QString Screen(const std::string& bytes) {
    // Every stored text field goes through this before comparison, so an expectation holds what
    // the control displays rather than the raw stored bytes.
    return FromImageText(bytes);
}
// Lets cases write Cyrillic literals in this UTF-8 source and store them as page-value bytes
// through ToImageText, the opposite direction of Screen.
std::string Bytes(const char* utf8) {
    return ToImageText(QString::fromUtf8(utf8));
}

// Maps the model's three-valued flag onto the state a tristate QCheckBox reports. The result's
// type is Qt::CheckState, which makes Shown use checkState and Set use setCheckState instead of
// the plain bool calls. Any value other than Grey or Checked falls to Unchecked.
QVariant State(TriState state) {
    switch (state) {
        case TriState::Grey:
            return QVariant::fromValue(Qt::PartiallyChecked);
        case TriState::Checked:
            return QVariant::fromValue(Qt::Checked);
        default:
            return QVariant::fromValue(Qt::Unchecked);
    }
}

// Pairs each control name with the page value it must show. Integers are combo indices or check
// flags, and stored texts pass through Screen.
std::vector<Expect> GeneralExpects(const GeneralPage& p) {
    return {{"CheckBoxACK", p.ack},
            {"CheckBoxControlOnlyList", p.controlOnlyList},
            {"CheckBoxDTMFControlOnlyList", p.dtmfControlOnlyList},
            {"ComboBoxDialPriority", p.dialPriority},
            {"CheckBoxRadioMute", p.radioMute},
            {"ComboBoxDATAProtocol", p.dataProtocol},
            {"MaskEditDTMFPass", Screen(p.dtmfPassword)},
            {"MaskEditPassword", Screen(p.smsPassword)},
            {"MaskEditPIN", Screen(p.pin)},
            {"MaskEditSMSCA", Screen(p.smsCentre)}};
}

// pageType selects the heading text in Label74, so one page kind shows a different heading for
// each record it serves.
std::vector<Expect> ConnectionExpects(const ConnectionPage& p, int pageType) {
    std::vector<Expect> e = {{"Label74", Utf8(ConnectionHeading(pageType))},
                             {"MaskEditPhone", Screen(p.phone)},
                             {"ComboBoxDialCount", p.dialCount},
                             {"ComboBoxSMSCount", p.smsCount},
                             {"ComboBoxTranspPrior", p.transpPrior},
                             {"CheckBoxNotACK", p.notAck},
                             {"CheckBoxMaskDPower", p.maskDPower},
                             {"CheckBoxMaskDArm", p.maskDArm},
                             {"CheckBoxMaskDDisarm", p.maskDDisarm},
                             {"CheckBoxMaskDTest", p.maskDTest},
                             {"CheckBoxMaskSPower", p.maskSPower},
                             {"CheckBoxMaskSArm", p.maskSArm},
                             {"CheckBoxMaskSDisarm", p.maskSDisarm},
                             {"CheckBoxMaskSTest", p.maskSTest},
                             {"CheckBoxDGPS", State(p.dGps)},
                             {"CheckBoxSGPS", p.sGps},
                             {"ComboBoxVoiceData", p.voiceData},
                             {"ComboBoxGroupNum", p.groupNum},
                             {"ComboBoxOnLineTime", p.onLineTime},
                             {"CheckBoxNotRcInCall", p.notRcInCall},
                             {"ComboBoxDialTranspWaitTime", p.dialTranspWaitTime},
                             {"ComboBoxSMSTranspWaitTime", p.smsTranspWaitTime}};
    // Eight input mask pairs get 1-based name suffixes from 0-based array indices, e.g.
    // maskDInput[0] maps to CheckBoxMaskDInput1 and maskSInput[7] maps to CheckBoxMaskSInput8.
    for (int i = 0; i < 8; ++i) {
        e.push_back({QStringLiteral("CheckBoxMaskDInput%1").arg(i + 1), p.maskDInput[i]});
        e.push_back({QStringLiteral("CheckBoxMaskSInput%1").arg(i + 1), p.maskSInput[i]});
    }
    return e;
}

// Four test time points, each made of a period combo index and a masked time text with matching
// 1-based suffixes.
std::vector<Expect> ClockExpects(const ClockPage& p) {
    std::vector<Expect> e;
    for (int n = 0; n < 4; ++n) {
        e.push_back({QStringLiteral("ComboBoxTestTime%1").arg(n + 1), p.period[n]});
        e.push_back({QStringLiteral("MaskEditTestTime%1").arg(n + 1), Screen(p.time[n])});
    }
    return e;
}

// UpDown controls are NumericUpDown widgets compared by value, and TrackBar or ComboBox names
// compare as their own widget types in Shown.
std::vector<Expect> PowerExpects(const PowerPage& p) {
    return {{"ComboBoxPowerSignAverTime", p.powerSignAverTime},
            {"CheckBoxExtPowerFault", p.extPowerFault},
            {"ComboBoxRecoveryTime", p.recoveryTime},
            {"CheckBoxExtPowerRec", p.extPowerRec},
            {"CheckBoxSendGPS_onPowerEv", p.sendGpsOnPowerEv},
            {"CheckBoxSendGPS_onBatteryEv", p.sendGpsOnBatteryEv},
            {"UpDownAccDischargeVal", p.accDischargeVal},
            {"CheckBoxBatteryDischargeEventEn", p.batteryDischargeEventEn},
            {"CheckBoxIn8QualLev", p.in8QualLev},
            {"CheckBoxAllLedsDis", p.allLedsDis},
            {"CheckBoxActSvStBlinkEn", p.actSvStBlinkEn}};
}

// Both transport radios are listed, one negated, so a load must check exactly the one that matches
// transportSms.
std::vector<Expect> GpsExpects(const GpsPage& p) {
    return {{"CheckBoxGPSTrackingOn", p.trackingOn}, {"UpDownGPSPeriodVal", p.periodVal},
            {"ComboBoxGPSPeriodUnit", p.periodUnit}, {"RadioButtonTrModem", !p.transportSms},
            {"RadioButtonTrSMS", p.transportSms},    {"BBSavePeriodUnit", p.bbSavePeriodUnit},
            {"UpDownBBSavePeriod", p.bbSavePeriod},  {"CheckBoxBBOnOff", p.bbOn}};
}

// mode selects one of four radio buttons. Each button gets a bool that is true only when its index
// equals p.mode. For example, mode 2 expects RadioButtonPulsARM checked and the other three
// unchecked.
std::vector<Expect> ArmingExpects(const ArmingPage& p) {
    const char* modes[4] = {"RadioButtonPulsAD", "RadioButtonLevelAD", "RadioButtonPulsARM",
                            "RadioButtonTouchAD"};
    std::vector<Expect> e;
    for (int i = 0; i < 4; ++i) e.push_back({modes[i], p.mode == i});
    e.push_back({"UpDownDelayARM", p.delayArm});
    // Seven relay combos per direction, named ArmToRele1..7 and DisarmToRele1..7, each holding an
    // index.
    for (int i = 0; i < 7; ++i) {
        e.push_back({QStringLiteral("ComboBoxArmToRele%1").arg(i + 1), p.armToRele[i]});
        e.push_back({QStringLiteral("ComboBoxDisarmToRele%1").arg(i + 1), p.disarmToRele[i]});
    }
    e.push_back({"ComboBoxADHint", p.adHint});
    e.push_back({"CheckBoxSendGPS_onARM", p.sendGpsOnArm});
    e.push_back({"CheckBoxSendGPS_onDISARM", p.sendGpsOnDisarm});
    // Eight key grid rows, each giving two cell expectations under the single grid name: column 0
    // for the key code and column 1 for the user name.
    for (int r = 0; r < 8; ++r) {
        e.push_back({"StringGrid1", Screen(p.keyCode[r]), r, 0});
        e.push_back({"StringGrid1", Screen(p.userName[r]), r, 1});
    }
    return e;
}

// Like the connection page, the heading in Label10 depends on the record number, while the
// remaining fields come from the loaded page values.
std::vector<Expect> InputExpects(const InputPage& p, int pageType) {
    std::vector<Expect> e = {{"Label10", Utf8(InputHeading(pageType))},
                             {"CheckBoxSensEn", p.sensEn},
                             {"ComboBoxSensName", Screen(p.sensName)},
                             {"ComboBoxSensActSt", Screen(p.sensActSt)},
                             {"ComboBoxSensPassSt", Screen(p.sensPassSt)},
                             {"ComboBoxSensType", p.sensType},
                             {"ComboBoxSensActLevel", p.sensActLevel},
                             {"TrackBarHiBarrier", p.hiBarrier},
                             {"TrackBarLoBarrier", p.loBarrier},
                             {"CheckBox24HZone", p.zone24h},
                             {"ComboBoxListenNum", p.listenNum},
                             {"CheckBoxReleToAlarm", p.releToAlarm},
                             {"CheckBoxZ24HAlarmBlock", p.z24hAlarmBlock},
                             {"ComboBoxAverageTime", p.averageTime},
                             {"UpDownDelayTime", p.alarmDelay},
                             {"UpDownRecoveryTime", p.recoveryTime},
                             {"ComboBoxActArmDisMode", p.actArmDisMode},
                             {"ComboBoxPassArmDisMode", p.passArmDisMode},
                             {"ComboBoxGPSAction", p.gpsAction}};
    // Seven active and seven passive relay combos, named with 1-based suffixes from the 0-based
    // arrays.
    for (int i = 0; i < 7; ++i) {
        e.push_back({QStringLiteral("ComboBoxActRele%1").arg(i + 1), p.actRele[i]});
        e.push_back({QStringLiteral("ComboBoxPassRele%1").arg(i + 1), p.passRele[i]});
    }
    return e;
}

// CheckBoxReleEn is listed twice. The first entry is its caption, a QString, so Shown reads the
// text and Set skips it. The second is its check state.
std::vector<Expect> OutputExpects(const OutputPage& p, int pageType) {
    return {{"Label6", Utf8(OutputHeading(pageType))},
            {"CheckBoxReleEn", Utf8(OutputEnableCaption(pageType))},
            {"CheckBoxReleEn", p.releEn},
            {"ComboBoxReleName", Screen(p.releName)},
            {"RadioButtonReleLevel", !p.pulse},
            {"RadioButtonRelePulse", p.pulse},
            {"UpDownRelePulseTime", p.pulseTime},
            {"CheckBoxSMSControlEn", p.smsControlEn},
            {"CheckBoxDTMFControlEn", p.dtmfControlEn},
            {"CheckBoxReleInversion", p.releInversion}};
}

// One page kind: values the model writes into images, then the expectations of the same values
// as the model loads them back (an out-of-range value comes back corrected).
struct Case {
    // Record number passed to every load and store. PageKindOf also maps it to the widget kind the
    // factory builds.
    int pageType;
    // Writes the case's values into images through the model's store functions, on top of the
    // defaults.
    std::function<void(Images&)> craft;
    // Loads the values back through the model and lists what each control must show. Any
    // correction the load applies is therefore part of the expectation.
    std::function<std::vector<Expect>(Images&)> expects;
};

// Starting images for every test: fresh images with all defaults applied, so crafted, reference
// and widget images begin from the same bytes.
Images Defaults() {
    Images images = FreshImages();
    ApplyAllDefaults(images);
    return images;
}

// Some cases start from a default-constructed page struct; others load the record from the
// defaults first, so fields they don't set keep their default values. The vector index is the
// data-row value, e.g. the two GPS cases are rows #5 and #6.
std::vector<Case> Cases() {
    std::vector<Case> cases;
    cases.push_back({1,
                     [](Images& im) {
                         GeneralPage p;
                         p.ack = false;
                         p.controlOnlyList = true;
                         p.dtmfControlOnlyList = false;
                         p.dialPriority = 3;
                         p.radioMute = true;
                         p.dataProtocol = 1;
                         p.dtmfPassword = "4321";
                         p.smsPassword = Bytes("Ключ7   ");
                         p.pin = "1234567 ";
                         p.smsCentre = "+79161234567      ";
                         StoreGeneralPage(p, im, 1);
                     },
                     [](Images& im) { return GeneralExpects(LoadGeneralPage(im, 1)); }});
    // Connection record 5 covers the Grey dGps state. Record 9 below covers Checked, so both
    // non-plain tristate paths are exercised.
    cases.push_back({5,
                     [](Images& im) {
                         ConnectionPage p = LoadConnectionPage(im, 5);
                         p.phone = "+7901234          ";
                         p.dialCount = 2;
                         p.smsCount = 3;
                         p.transpPrior = 1;
                         p.notAck = true;
                         p.maskDInput = {true, false, true, false, false, false, false, true};
                         p.maskSInput = {false, true, false, false, true, false, true, false};
                         p.maskDPower = true;
                         p.maskDDisarm = true;
                         p.maskSArm = true;
                         p.maskSTest = true;
                         p.dGps = TriState::Grey;
                         p.sGps = true;
                         p.voiceData = 2;
                         p.groupNum = 6;
                         p.onLineTime = 61;
                         p.notRcInCall = true;
                         p.dialTranspWaitTime = 4;
                         p.smsTranspWaitTime = 9;
                         StoreConnectionPage(p, im, 5);
                     },
                     [](Images& im) { return ConnectionExpects(LoadConnectionPage(im, 5), 5); }});
    // Changes only three fields of record 9's defaults. The load test shows record 2 first for
    // this case, so these controls must change between two records of the same kind.
    cases.push_back({9,
                     [](Images& im) {
                         ConnectionPage p = LoadConnectionPage(im, 9);
                         p.dGps = TriState::Checked;
                         p.onLineTime = 1;
                         p.groupNum = 0;
                         StoreConnectionPage(p, im, 9);
                     },
                     [](Images& im) { return ConnectionExpects(LoadConnectionPage(im, 9), 9); }});
    cases.push_back({10,
                     [](Images& im) {
                         ClockPage p;
                         p.period = {1, 0, 7, 3};
                         p.time = {"07:05", "  :  ", "23:59", "12:34"};
                         StoreClockPage(p, im, 10);
                         // Written after StoreClockPage, so the model's store cannot adjust this
                         // byte, and only the load's handling of it reaches the expectations.
                         im.main[133] = 31;  // point 3 out of range: shows "--:--"
                     },
                     [](Images& im) { return ClockExpects(LoadClockPage(im, 10)); }});
    cases.push_back({11,
                     [](Images& im) {
                         PowerPage p;
                         p.powerSignAverTime = 6;
                         p.extPowerFault = false;
                         p.recoveryTime = 1;
                         p.extPowerRec = false;
                         p.sendGpsOnPowerEv = true;
                         p.sendGpsOnBatteryEv = true;
                         p.accDischargeVal = 55;
                         p.batteryDischargeEventEn = false;
                         p.in8QualLev = true;
                         p.allLedsDis = false;
                         p.actSvStBlinkEn = true;
                         StorePowerPage(p, im, 11);
                     },
                     [](Images& im) { return PowerExpects(LoadPowerPage(im, 11)); }});
    // The first GPS case builds a new struct. The next one loads the defaults and changes only the
    // black-box fields, with a different unit and period.
    cases.push_back({12,
                     [](Images& im) {
                         GpsPage p;
                         p.trackingOn = true;
                         p.periodVal = 17;
                         p.periodUnit = 2;
                         p.transportSms = true;
                         p.bbOn = true;
                         p.bbSavePeriod = 5;
                         p.bbSavePeriodUnit = 1;
                         StoreGpsPage(p, im, 12);
                     },
                     [](Images& im) { return GpsExpects(LoadGpsPage(im, 12)); }});
    cases.push_back({12,
                     [](Images& im) {
                         GpsPage p = LoadGpsPage(im, 12);
                         p.bbOn = true;
                         p.bbSavePeriod = 42;
                         p.bbSavePeriodUnit = 0;
                         StoreGpsPage(p, im, 12);
                     },
                     [](Images& im) { return GpsExpects(LoadGpsPage(im, 12)); }});
    // Only key rows 0 and 2 get new values. The other six rows keep whatever the defaults load
    // gives and are still checked in every grid cell expectation.
    cases.push_back({13,
                     [](Images& im) {
                         ArmingPage p = LoadArmingPage(im, 13);
                         p.mode = 2;
                         p.delayArm = 42;
                         p.armToRele = {1, 2, 0, 1, 2, 0, 1};
                         p.disarmToRele = {2, 0, 1, 2, 1, 0, 2};
                         p.adHint = 0;
                         p.sendGpsOnArm = true;
                         p.sendGpsOnDisarm = false;
                         p.keyCode[0] = "0123456789ABCDEF";
                         p.userName[0] = Bytes("Иван");
                         p.keyCode[2] = "00000000000000A1";
                         p.userName[2] = "KEY3";
                         StoreArmingPage(p, im, 13);
                     },
                     [](Images& im) { return ArmingExpects(LoadArmingPage(im, 13)); }});
    // An input record with Cyrillic and Latin names mixed, so both encodings pass through the
    // combo edit text.
    cases.push_back({17,
                     [](Images& im) {
                         InputPage p;
                         p.sensEn = true;
                         p.sensName = Bytes("Дверь");
                         p.sensActSt = "OPEN";
                         p.sensPassSt = Bytes("Закрыто");
                         p.sensType = 1;
                         p.sensActLevel = 4;
                         p.hiBarrier = 200;
                         p.loBarrier = 30;
                         p.zone24h = true;
                         p.listenNum = 7;
                         p.releToAlarm = false;
                         p.z24hAlarmBlock = true;
                         p.averageTime = 11;
                         p.alarmDelay = 36;
                         p.recoveryTime = 45;
                         p.actRele = {1, 2, 0, 0, 1, 2, 1};
                         p.actArmDisMode = 3;
                         p.passRele = {2, 1, 1, 0, 2, 0, 2};
                         p.passArmDisMode = 2;
                         p.gpsAction = 6;
                         StoreInputPage(p, im, 17);
                     },
                     [](Images& im) { return InputExpects(LoadInputPage(im, 17), 17); }});
    cases.push_back({28,
                     [](Images& im) {
                         OutputPage p;
                         p.releEn = true;
                         p.releName = "LAMP";
                         p.pulse = true;
                         p.pulseTime = 123;
                         p.smsControlEn = true;
                         p.dtmfControlEn = false;
                         p.releInversion = true;
                         StoreOutputPage(p, im, 28);
                     },
                     [](Images& im) { return OutputExpects(LoadOutputPage(im, 28), 28); }});
    // Records 25 and 28 are the same kind but expect different headings and enable captions from
    // OutputHeading and OutputEnableCaption.
    cases.push_back({25,
                     [](Images& im) {
                         OutputPage p = LoadOutputPage(im, 25);
                         p.releEn = true;
                         p.releName = Bytes("Замок");
                         p.dtmfControlEn = true;
                         StoreOutputPage(p, im, 25);
                     },
                     [](Images& im) { return OutputExpects(LoadOutputPage(im, 25), 25); }});
    return cases;
}

// Searches all descendants by object name. A missing control logs a warning and returns null.
// Shown then gives an invalid QVariant that fails the comparison, and Set does nothing.
QWidget* Find(QWidget* page, const QString& name) {
    auto* widget = page->findChild<QWidget*>(name);
    if (!widget) qWarning("no control %s", qPrintable(name));
    return widget;
}

// The value the control shows, in the type of the expectation.
QVariant Shown(QWidget* page, const Expect& e) {
    QWidget* w = Find(page, e.control);
    if (!w) return {};
    // A string expectation means text is compared, whatever the control type: caption, edit text
    // or label.
    const bool text = e.value.typeId() == QMetaType::QString;
    // The key grid is tested first because its cells are addressed by row and column rather than
    // by one widget value.
    if (auto* grid = qobject_cast<KeyGrid*>(w)) {
        return e.column == 0 ? grid->keyCode(e.row) : grid->userName(e.row);
    }
    if (auto* box = qobject_cast<QCheckBox*>(w)) {
        // On a check box, a string expectation is its caption, not its state.
        if (text) return box->text();
        if (e.value.typeId() == qMetaTypeId<Qt::CheckState>()) {
            return QVariant::fromValue(box->checkState());
        }
        return box->isChecked();
    }
    if (auto* radio = qobject_cast<QRadioButton*>(w)) return radio->isChecked();
    if (auto* list = qobject_cast<QComboBox*>(w)) {
        // Name combos compare their current text; numeric expectations compare the index. For
        // example, ComboBoxDialPriority set to 3 must report currentIndex 3.
        return text ? QVariant(list->currentText()) : QVariant(list->currentIndex());
    }
    // Masked edits are read through MaskedText rather than text(), so the result matches Screen of
    // the stored field.
    if (auto* edit = qobject_cast<QLineEdit*>(w)) return MaskedText(edit);
    if (auto* number = qobject_cast<NumericUpDown*>(w)) return number->value();
    if (auto* bar = qobject_cast<QSlider*>(w)) return bar->value();
    if (auto* label = qobject_cast<QLabel*>(w)) return label->text();
    // Any other widget type gives an invalid QVariant, which is never equal to a valid
    // expectation.
    return {};
}

// Puts the expected value into the control the way the user would leave it.
void Set(QWidget* page, const Expect& e) {
    QWidget* w = Find(page, e.control);
    // Labels only display values, so there is nothing to set.
    if (!w || qobject_cast<QLabel*>(w)) return;
    const bool text = e.value.typeId() == QMetaType::QString;
    if (auto* grid = qobject_cast<KeyGrid*>(w)) {
        // setKey writes both cells of a row at once. The cell not being set is read back from the
        // grid first, so it keeps its current value.
        const QString code = e.column == 0 ? e.value.toString() : grid->keyCode(e.row);
        const QString name = e.column == 1 ? e.value.toString() : grid->userName(e.row);
        grid->setKey(e.row, code, name);
    } else if (auto* box = qobject_cast<QCheckBox*>(w)) {
        if (text) return;  // a caption, not a value
        if (e.value.typeId() == qMetaTypeId<Qt::CheckState>()) {
            box->setCheckState(e.value.value<Qt::CheckState>());
        } else {
            box->setChecked(e.value.toBool());
        }
    } else if (auto* radio = qobject_cast<QRadioButton*>(w)) {
        // Only true radio expectations are applied. The partner expectation that is true is what
        // moves the selection, so a false entry needs no call.
        if (e.value.toBool()) radio->setChecked(true);
    } else if (auto* list = qobject_cast<QComboBox*>(w)) {
        if (text) {
            // Text expectations go into the combo's edit text, which Shown reads back as
            // currentText.
            list->setEditText(e.value.toString());
        } else {
            list->setCurrentIndex(e.value.toInt());
        }
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        // Masked edits take the screen text, the same form Shown compares through MaskedText.
        edit->setText(e.value.toString());
    } else if (auto* number = qobject_cast<NumericUpDown*>(w)) {
        number->setValue(e.value.toInt());
    } else if (auto* bar = qobject_cast<QSlider*>(w)) {
        bar->setValue(e.value.toInt());
    }
}

// Failure label: the plain name for ordinary controls, or a cell form such as StringGrid1[2,1] for
// row 2's user name.
QString Where(const Expect& e) {
    return e.row < 0 ? e.control
                     : QStringLiteral("%1[%2,%3]").arg(e.control).arg(e.row).arg(e.column);
}

// Joins the four images in the fixed order main, phone, touch, text and hex-encodes them. QCOMPARE
// then prints the differing bytes readably, and a change anywhere in any image fails.
QByteArray Hex(const Images& im) {
    QByteArray all;
    all.append(reinterpret_cast<const char*>(im.main.data()), im.main.size());
    all.append(reinterpret_cast<const char*>(im.phone.data()), im.phone.size());
    all.append(reinterpret_cast<const char*>(im.touch.data()), im.touch.size());
    all.append(reinterpret_cast<const char*>(im.text.data()), im.text.size());
    return all.toHex();
}

}  // namespace

// Checks the page editors against the model from both directions: loading crafted images into
// controls, storing controls into images, choosing which page types get an editor, and leaving
// unedited bytes as they were.
class PagesMappingTest : public QObject {
    Q_OBJECT
  private slots:
    void loadShowsEachValueInItsControl_data();
    void loadShowsEachValueInItsControl();
    void storeWritesWhatTheModelWrites_data();
    void storeWritesWhatTheModelWrites();
    void factoryMakesEditorsOnly_data();
    void factoryMakesEditorsOnly();
    void unchangedPageStoresTheSameBytes_data();
    void unchangedPageStoresTheSameBytes();
};

namespace {

// One data row per case, holding only its index. Rows are named by page type and index, so the two
// GPS cases become "page type 12 #5" and "page type 12 #6".
void AddCaseRows() {
    QTest::addColumn<int>("index");
    const std::vector<Case> cases = Cases();
    for (int i = 0; i < static_cast<int>(cases.size()); ++i) {
        const QByteArray name = QByteArray("page type ") + QByteArray::number(cases[i].pageType) +
                                " #" + QByteArray::number(i);
        QTest::newRow(name.constData()) << i;
    }
}

}  // namespace

void PagesMappingTest::loadShowsEachValueInItsControl_data() {
    AddCaseRows();
}

void PagesMappingTest::loadShowsEachValueInItsControl() {
    QFETCH(int, index);
    // Cases are rebuilt in each test function, and the case is copied by value.
    const Case c = Cases()[index];
    Images crafted = Defaults();
    c.craft(crafted);
    // The expectation lambda gets its own copy, so nothing it does to the images reaches the ones
    // the widget loads.
    Images forModel = crafted;
    const std::vector<Expect> expects = c.expects(forModel);

    // The factory returns null for picture kinds, as the factory test expects, so QVERIFY stops
    // here if a case names one.
    std::unique_ptr<PageWidget> page(CreatePageWidget(PageKindOf(c.pageType), nullptr));
    QVERIFY(page);
    // The defaults first (of another record where the kind has several), so the crafted load
    // has to change the controls.
    Images other = Defaults();
    // Only record 9 is preloaded from another record, record 2. Every other case preloads its own
    // record from the plain defaults.
    page->LoadPage(other, c.pageType == 9 ? 2 : c.pageType);
    page->LoadPage(crafted, c.pageType);
    for (const Expect& e : expects) {
        // Shown is evaluated a second time only to build the failure message.
        QVERIFY2(Shown(page.get(), e) == e.value,
                 qPrintable(Where(e) + " shows " + Shown(page.get(), e).toString() + ", expected " +
                            e.value.toString()));
    }
}

void PagesMappingTest::storeWritesWhatTheModelWrites_data() {
    AddCaseRows();
}

void PagesMappingTest::storeWritesWhatTheModelWrites() {
    QFETCH(int, index);
    const Case c = Cases()[index];
    Images crafted = Defaults();
    c.craft(crafted);
    // Expectations come from the crafted images, so any value the model corrected on load is what
    // gets put into the controls.
    const std::vector<Expect> expects = c.expects(crafted);

    // The model's own store of the same values over the defaults is the reference.
    Images reference = Defaults();
    // The generic load and store over PageValues produce the reference: the model's own store of
    // the loaded values over fresh defaults.
    const PageValues values = LoadPage(crafted, c.pageType);
    StorePage(values, reference, c.pageType);

    std::unique_ptr<PageWidget> page(CreatePageWidget(PageKindOf(c.pageType), nullptr));
    Images images = Defaults();
    // Loading the defaults first puts every control in a known state. Set then changes only the
    // listed controls, skipping labels and captions.
    page->LoadPage(images, c.pageType);
    for (const Expect& e : expects) Set(page.get(), e);
    // The widget's store must match the reference byte for byte across all four images, not only
    // within its own page.
    page->StorePage(images, c.pageType);
    QCOMPARE(Hex(images), Hex(reference));
}

void PagesMappingTest::factoryMakesEditorsOnly_data() {
    QTest::addColumn<int>("pageType");
    QTest::addColumn<QString>("panel");
    // Picture pages and a record beyond the tree expect an empty name, meaning no widget. Editor
    // kinds expect their root panel's object name.
    QTest::newRow("root picture") << 0 << QString();
    QTest::newRow("inputs picture") << 14 << QString();
    QTest::newRow("outputs picture") << 23 << QString();
    QTest::newRow("beyond the tree") << 31 << QString();
    QTest::newRow("general") << 1 << "Panel1";
    QTest::newRow("connection") << 2 << "Panel5";
    QTest::newRow("clock") << 10 << "Panel2";
    QTest::newRow("power") << 11 << "Panel3";
    QTest::newRow("gps") << 12 << "Panel11";
    QTest::newRow("arming") << 13 << "Panel4";
    QTest::newRow("input") << 15 << "Panel6";
    QTest::newRow("relay") << 24 << "Panel9";
}

void PagesMappingTest::factoryMakesEditorsOnly() {
    QFETCH(int, pageType);
    QFETCH(QString, panel);
    std::unique_ptr<PageWidget> page(CreatePageWidget(PageKindOf(pageType), nullptr));
    // A null page compares as an empty string. A widget made for a picture kind, or none made for
    // an editor, fails showing the name involved.
    QCOMPARE(page ? page->objectName() : QString(), panel);
}

void PagesMappingTest::unchangedPageStoresTheSameBytes_data() {
    QTest::addColumn<int>("pageType");
    QTest::addColumn<QString>("image");  // "text", "touch" or "main"
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("bytes");
    // 0x98 has no Windows-1251 character; a name read from a controller may still hold it.
    const QByteArray odd = QByteArray::fromHex("41989842009800ff");
    // Each row writes the same bytes into a different name field, at an offset within the named
    // image.
    QTest::newRow("input name") << 15 << "text" << 0 << odd;
    QTest::newRow("active state name") << 16 << "text" << 24 + 8 << odd;
    QTest::newRow("passive state name") << 22 << "text" << 24 * 7 + 16 << odd;
    QTest::newRow("relay name") << 25 << "text" << 192 + 8 << odd;
    QTest::newRow("output name") << 28 << "text" << 192 + 8 * 4 << odd;
    QTest::newRow("key user name") << 13 << "touch" << 16 * 3 + 8 << odd;
    // A second pattern fills all eight bytes of another key user name slot.
    QTest::newRow("key user name, 8 characters")
        << 13 << "touch" << 16 * 7 + 8 << QByteArray::fromHex("9841422043449899");
    // A fresh image's SMS password: eight 0xFF, the Cyrillic letter "я".
    QTest::newRow("fresh sms password") << 1 << "main" << 97 << QByteArray(8, char(0xFF));
}

void PagesMappingTest::unchangedPageStoresTheSameBytes() {
    QFETCH(int, pageType);
    QFETCH(QString, image);
    QFETCH(int, offset);
    QFETCH(QByteArray, bytes);
    Images crafted = Defaults();
    // Chooses the start of the target image. Any string other than "text" or "touch" selects main.
    std::uint8_t* target = image == "text"    ? crafted.text.data()
                           : image == "touch" ? crafted.touch.data()
                                              : crafted.main.data();
    // Raw bytes go straight into the image, bypassing the model's store, so the widget meets bytes
    // the model's encoder would not write.
    std::copy(bytes.begin(), bytes.end(), target + offset);

    std::unique_ptr<PageWidget> page(CreatePageWidget(PageKindOf(pageType), nullptr));
    // The widget works on a copy, so crafted stays unchanged as the expected result.
    Images images = crafted;
    page->LoadPage(images, pageType);
    // A load followed at once by a store, with no edit between, must reproduce every byte. That
    // includes the 0x98 bytes and the 0xFF run, so the text round trip through controls cannot
    // alter names nobody touched.
    page->StorePage(images, pageType);
    QCOMPARE(Hex(images), Hex(crafted));
}

// QTEST_MAIN supplies main, creating the application object the widgets need, then runs each slot
// once per data row.
QTEST_MAIN(PagesMappingTest)
#include "pages_mapping_test.moc"
