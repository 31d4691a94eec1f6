#include "gui/serial_settings_dialog.h"

#include <QFileInfo>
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

SerialSettingsDialog::SerialSettingsDialog(SerialLink& link, QWidget* parent,
                                           const PortLister& ports)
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
    portDescription_ = new QLabel(this);
    portDescription_->setObjectName(QStringLiteral("portDescription"));
    portDescription_->setWordWrap(true);
    grid->addWidget(portDescription_, static_cast<int>(fields_.size()), 1);
    QPushButton* restore = MakeButton(tr("Restore default"), kRestoreDefaultId, this);
    grid->addWidget(restore, static_cast<int>(fields_.size()) + 1, 1, Qt::AlignRight);
    AddPorts(ports());
    QComboBox* port = Box(kComNumberId);
    port->setToolTip(tr("COMn is /dev/ttyS(n-1); any device path may be typed"));
    port->setMinimumContentsLength(24);  // a typed path is seen whole
    connect(port, &QComboBox::editTextChanged, this, &SerialSettingsDialog::PortChanged);
    connect(port, &QComboBox::textActivated, this, &SerialSettingsDialog::PortChosen);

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
    link_.RememberForPort(settings);
    QDialog::accept();
}

// The ports present join COM1 and COM2, in the box's order, each saying what it is.
void SerialSettingsDialog::AddPorts(const std::vector<SerialPortEntry>& ports) {
    QComboBox* box = Box(kComNumberId);
    QStringList items;
    for (int i = 0; i < box->count(); ++i) {
        items << box->itemText(i);
    }
    for (const SerialPortEntry& port : ports) {
        items << QString::fromStdString(port.path);
    }
    items = Ordered(items, true);
    box->clear();
    box->addItems(items);
    for (const SerialPortEntry& port : ports) {
        const int index = box->findText(QString::fromStdString(port.path), Qt::MatchExactly);
        box->setItemData(index, QString::fromStdString(port.description), Qt::ToolTipRole);
    }
}

QString SerialSettingsDialog::PortDescription() const { return portDescription_->text(); }

void SerialSettingsDialog::PortChanged(const QString& port) {
    setWindowTitle(tr("%1 settings").arg(port.isEmpty() ? tr("Serial port") : port));
    QComboBox* box = Box(kComNumberId);
    const int index = box->findText(port, Qt::MatchExactly | Qt::MatchCaseSensitive);
    QString description = index >= 0 ? box->itemData(index, Qt::ToolTipRole).toString() : QString();
    const QString device = QString::fromStdString(SerialDevicePath(port.toStdString()));
    if (device.isEmpty()) {
        description = tr("This names no device: COMn, or a path beginning with /");
    } else if (description.isEmpty() && !QFileInfo::exists(device)) {  // a listed one is there
        description = tr("No device %1 on this computer").arg(device);
    } else if (device != port) {
        description = tr("The device %1").arg(device);
    }
    portDescription_->setText(description);
}

void SerialSettingsDialog::PortChosen(const QString& port) {
    if (const SerialSettings* remembered = link_.RememberedForPort(port.toStdString())) {
        LoadSettings(*remembered);
    }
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

void SerialSettingsDialog::LoadSettings() { LoadSettings(link_.Settings()); }

// The matching item when there is one (compared exactly, with case), otherwise the text itself.
void SerialSettingsDialog::LoadSettings(const SerialSettings& settings) {
    for (const Field& field : fields_) {
        const QString text = QString::fromStdString(settings.*field.setting);
        const int index = field.box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        field.box->setCurrentIndex(index);
        if (index < 0) {
            field.box->setEditText(text);
        }
    }
    PortChanged(Box(kComNumberId)->currentText());
}

}  // namespace kestrova
