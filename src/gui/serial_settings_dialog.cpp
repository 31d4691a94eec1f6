#include "gui/serial_settings_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStringList>
#include <QVBoxLayout>
#include <algorithm>

namespace kestrova {

namespace {

struct BoxSpec {
    int id;
    const char* label;
    std::string SerialSettings::*setting;
    QStringList items;
    bool sorted;
};

const BoxSpec kBoxes[] = {
    {SerialSettingsDialog::kBitsPerSecondId,
     "Bits per second:",
     &SerialSettings::bitsPerSecond,
     {"110", "300", "1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200", "230400",
      "460800", "921600"},
     false},
    {SerialSettingsDialog::kDataBitsId,
     "Data bits:",
     &SerialSettings::dataBits,
     {"5", "6", "7", "8"},
     true},
    {SerialSettingsDialog::kParityId,
     "Parity:",
     &SerialSettings::parity,
     {"Even", "Odd", "None", "Mark", "Space"},
     false},
    {SerialSettingsDialog::kStopBitsId,
     "Stop bits:",
     &SerialSettings::stopBits,
     {"1", "1.5", "2"},
     true},
    {SerialSettingsDialog::kFlowControlId,
     "Flow control:",
     &SerialSettings::flowControl,
     {"Xon / Xoff", "Hardware", "None"},
     true},
    {SerialSettingsDialog::kComNumberId,
     "COM number:",
     &SerialSettings::comNumber,
     {"COM1", "COM2"},
     true},
};

// A sorted box of the other platform orders its items without regard to case.
QStringList Ordered(QStringList items, bool sorted) {
    if (sorted) {
        std::stable_sort(items.begin(), items.end(), [](const QString& a, const QString& b) {
            return a.compare(b, Qt::CaseInsensitive) < 0;
        });
    }
    return items;
}

QComboBox* MakeBox(const BoxSpec& spec, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::number(spec.id));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);  // a typed text is a setting, not a new item
    box->addItems(Ordered(spec.items, spec.sorted));
    return box;
}

QPushButton* MakeButton(const QString& text, int id, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::number(id));
    button->setAutoDefault(false);
    return button;
}

}  // namespace

SerialSettingsDialog::SerialSettingsDialog(SerialLink& link, QWidget* parent)
    : QDialog(parent), link_(link) {
    setWindowTitle(tr("COM1 settings"));
    setModal(true);

    auto* grid = new QGridLayout;
    for (size_t i = 0; i < fields_.size(); ++i) {
        const BoxSpec& spec = kBoxes[i];
        auto* label = new QLabel(tr(spec.label), this);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QComboBox* box = MakeBox(spec, this);
        label->setBuddy(box);
        grid->addWidget(label, static_cast<int>(i), 0);
        grid->addWidget(box, static_cast<int>(i), 1);
        fields_[i] = {spec.id, spec.setting, box};
    }
    QPushButton* restore = MakeButton(tr("Restore default"), kRestoreDefaultId, this);
    grid->addWidget(restore, static_cast<int>(fields_.size()), 1, Qt::AlignRight);

    QPushButton* ok = MakeButton(tr("OK"), kOkId, this);
    ok->setDefault(true);
    QPushButton* cancel = MakeButton(tr("Cancel"), kCancelId, this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(12);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(restore, &QPushButton::clicked, this, &SerialSettingsDialog::RestoreDefault);
    connect(ok, &QPushButton::clicked, this, &SerialSettingsDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &SerialSettingsDialog::reject);
    LoadSettings();
}

QComboBox* SerialSettingsDialog::Box(int id) const {
    for (const Field& field : fields_) {
        if (field.id == id) {
            return field.box;
        }
    }
    return nullptr;
}

void SerialSettingsDialog::accept() {
    SerialSettings& settings = link_.Settings();
    for (const Field& field : fields_) {
        settings.*field.setting = field.box->currentText().toStdString();
    }
    QDialog::accept();
}

void SerialSettingsDialog::RestoreDefault() {
    link_.RestoreDefaultSettings();
    LoadSettings();
}

void SerialSettingsDialog::showEvent(QShowEvent* event) {
    // Each opening starts from the settings as they are now, not as the last opening left the
    // boxes.
    if (!event->spontaneous()) {
        LoadSettings();
    }
    QDialog::showEvent(event);
}

// The matching item when there is one (compared exactly, with case), otherwise the text itself.
void SerialSettingsDialog::LoadSettings() {
    const SerialSettings& settings = link_.Settings();
    for (const Field& field : fields_) {
        const QString text = QString::fromStdString(settings.*field.setting);
        const int index = field.box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        field.box->setCurrentIndex(index);
        if (index < 0) {
            field.box->setEditText(text);
        }
    }
}

}  // namespace kestrova
