// The serial settings dialog: what it shows, and what OK, Cancel and "Restore default" leave in
// the link.
#include <stdlib.h>

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "gui_test_main.h"
#include "gui/serial_settings_dialog.h"

Q_DECLARE_METATYPE(kestrova::SerialSettings)

namespace kestrova {

namespace {

using Dialog = SerialSettingsDialog;

// Far from the defaults in every field, one of them matching no item.
SerialSettings Custom() { return {"9600", "7", "Odd", "1", "Hardware", "/dev/ttyUSB0"}; }

std::vector<SerialPortEntry> NoPorts() { return {}; }

std::vector<SerialPortEntry> SomePorts() {
    return {{"/dev/ttyUSB0", "FTDI FT232R USB UART"},
            {"/dev/serial/by-id/usb-FTDI_FT232R-if00-port0",
             "FTDI FT232R USB UART (the stable name of ttyUSB0)"},
            {"/dev/ttyACM0", "USB modem-class serial device"}};
}

SerialSettings With(SerialSettings settings, std::string bitsPerSecond) {
    settings.bitsPerSecond = std::move(bitsPerSecond);
    return settings;
}

QStringList Items(const QComboBox& box) {
    QStringList items;
    for (int i = 0; i < box.count(); ++i) {
        items << box.itemText(i);
    }
    return items;
}

}  // namespace

// Found by QCOMPARE through argument-dependent lookup, for a readable failure.
char* toString(const SerialSettings& s) {
    return QTest::toString(QString::fromStdString(s.bitsPerSecond + "|" + s.dataBits + "|" +
                                                  s.parity + "|" + s.stopBits + "|" +
                                                  s.flowControl + "|" + s.comNumber));
}

class SerialSettingsDialogTest : public QObject {
    Q_OBJECT

  private slots:
    void caption() {
        SerialLink link;
        Dialog dialog(link);
        QCOMPARE(dialog.windowTitle(), QString("COM1 settings"));
    }

    void boxes_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("shown");  // with the default settings
        QTest::newRow("bits per second")
            << 1010 << "Bits per second:"
            << QStringList{"110",   "300",   "1200",   "2400",   "4800",   "9600",  "19200",
                           "38400", "57600", "115200", "230400", "460800", "921600"}
            << "115200";
        QTest::newRow("data bits, sorted")
            << 1011 << "Data bits:" << QStringList{"5", "6", "7", "8"} << "8";
        QTest::newRow("parity, in the given order")
            << 1012 << "Parity:" << QStringList{"Even", "Odd", "None", "Mark", "Space"} << "None";
        QTest::newRow("stop bits, sorted")
            << 1013 << "Stop bits:" << QStringList{"1", "1.5", "2"} << "2";
        QTest::newRow("flow control, sorted, empty by default")
            << 1014 << "Flow control:" << QStringList{"Hardware", "None", "Xon / Xoff"} << "";
        QTest::newRow("COM number, sorted")
            << 1048 << "COM number:" << QStringList{"COM1", "COM2"} << "COM1";
    }

    void boxes() {
        QFETCH(int, id);
        QFETCH(QString, label);
        QFETCH(QStringList, items);
        QFETCH(QString, shown);
        SerialLink link;
        Dialog dialog(link, nullptr, NoPorts);
        dialog.show();
        auto* box = dialog.findChild<QComboBox*>(QString::number(id));
        QVERIFY(box != nullptr);
        QVERIFY(box->isEditable());
        QCOMPARE(Items(*box), items);
        QCOMPARE(box->currentText(), shown);
        const auto labels = dialog.findChildren<QLabel*>();
        const auto found = std::find_if(labels.begin(), labels.end(),
                                        [&](QLabel* l) { return l->buddy() == box; });
        QVERIFY(found != labels.end());
        QCOMPARE((*found)->text(), label);
    }

    void buttons_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isDefault");
        QTest::newRow("restore default") << 1015 << "Restore default" << false;
        QTest::newRow("OK") << 1 << "OK" << true;
        QTest::newRow("Cancel") << 2 << "Cancel" << false;
    }

    void buttons() {
        QFETCH(int, id);
        QFETCH(QString, text);
        QFETCH(bool, isDefault);
        SerialLink link;
        Dialog dialog(link);
        auto* button = dialog.findChild<QPushButton*>(QString::number(id));
        QVERIFY(button != nullptr);
        QCOMPARE(button->text(), text);
        QCOMPARE(button->isDefault(), isDefault);
    }

    // A setting no item matches is shown as it is.
    void opening_shows_the_current_settings() {
        SerialLink link;
        link.Settings() = Custom();
        Dialog dialog(link);
        dialog.show();
        QCOMPARE(dialog.Box(Dialog::kBitsPerSecondId)->currentText(), QString("9600"));
        QCOMPARE(dialog.Box(Dialog::kFlowControlId)->currentText(), QString("Hardware"));
        QCOMPARE(dialog.Box(Dialog::kComNumberId)->currentText(), QString("/dev/ttyUSB0"));
    }

    void closing_data() {
        QTest::addColumn<QString>("typedSpeed");  // empty: nothing typed
        QTest::addColumn<bool>("restore");
        QTest::addColumn<int>("closeWith");
        QTest::addColumn<SerialSettings>("expected");
        const SerialSettings defaults;
        QTest::newRow("OK without changes") << "" << false << 1 << Custom();
        QTest::newRow("OK takes a typed speed unchecked")
            << "57601" << false << 1 << With(Custom(), "57601");
        QTest::newRow("Cancel drops what was typed") << "57601" << false << 2 << Custom();
        QTest::newRow("Restore default survives Cancel") << "" << true << 2 << defaults;
        QTest::newRow("typed after Restore default, then OK")
            << "300" << true << 1 << With(defaults, "300");
    }

    void closing() {
        QFETCH(QString, typedSpeed);
        QFETCH(bool, restore);
        QFETCH(int, closeWith);
        QFETCH(SerialSettings, expected);
        SerialLink link;
        link.Settings() = Custom();
        Dialog dialog(link);
        dialog.show();
        if (restore) {
            QTest::mouseClick(dialog.findChild<QPushButton*>("1015"), Qt::LeftButton);
            QCOMPARE(link.Settings(), SerialSettings{});
            QCOMPARE(dialog.Box(Dialog::kComNumberId)->currentText(), QString("COM1"));
            QVERIFY(dialog.isVisible());
        }
        if (!typedSpeed.isEmpty()) {
            QLineEdit* edit = dialog.Box(Dialog::kBitsPerSecondId)->lineEdit();
            edit->selectAll();
            QTest::keyClicks(edit, typedSpeed);
        }
        QTest::mouseClick(dialog.findChild<QPushButton*>(QString::number(closeWith)),
                          Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), closeWith == 1 ? QDialog::Accepted : QDialog::Rejected);
        QCOMPARE(link.Settings(), expected);
    }

    // The ports present are offered beside COM1 and COM2, in the sorted box's order, each saying
    // what it is; the title names the port chosen or typed.
    void ports_present_are_offered() {
        SerialLink link;
        Dialog dialog(link, nullptr, SomePorts);
        dialog.show();
        QComboBox* port = dialog.Box(Dialog::kComNumberId);
        QCOMPARE(Items(*port), (QStringList{"/dev/serial/by-id/usb-FTDI_FT232R-if00-port0",
                                            "/dev/ttyACM0", "/dev/ttyUSB0", "COM1", "COM2"}));
        QCOMPARE(port->currentText(), QString("COM1"));
        QCOMPARE(dialog.windowTitle(), QString("COM1 settings"));
        QCOMPARE(dialog.PortDescription(), QFileInfo::exists("/dev/ttyS0")
                                               ? QString("The device /dev/ttyS0")
                                               : QString("No device /dev/ttyS0 on this computer"));
        port->setCurrentIndex(port->findText("/dev/ttyUSB0"));
        QCOMPARE(dialog.windowTitle(), QString("/dev/ttyUSB0 settings"));
        QCOMPARE(dialog.PortDescription(), QString("FTDI FT232R USB UART"));
        QCOMPARE(port->itemData(port->currentIndex(), Qt::ToolTipRole).toString(),
                 QString("FTDI FT232R USB UART"));
        port->setEditText("/dev/null");
        QCOMPARE(dialog.windowTitle(), QString("/dev/null settings"));
        QCOMPARE(dialog.PortDescription(), QString());
        port->setEditText("/dev/ttyUSB77");
        QCOMPARE(dialog.PortDescription(), QString("No device /dev/ttyUSB77 on this computer"));
        port->setEditText("LPT1");
        QCOMPARE(dialog.PortDescription(),
                 QString("This names no device: COMn, or a path beginning with /"));
        dialog.accept();
        QCOMPARE(link.Settings().comNumber, std::string("LPT1"));  // unchecked, as OK takes it
    }

    // A port accepted before in this run brings back the settings it was accepted with when it is
    // chosen again; the others keep what the boxes show.
    void each_port_keeps_its_settings() {
        SerialLink link;
        {
            Dialog dialog(link, nullptr, SomePorts);
            dialog.show();
            QComboBox* port = dialog.Box(Dialog::kComNumberId);
            port->setCurrentIndex(port->findText("/dev/ttyUSB0"));
            dialog.Box(Dialog::kBitsPerSecondId)->setEditText("9600");
            dialog.Box(Dialog::kStopBitsId)->setEditText("1");
            dialog.accept();
        }
        link.Settings() = SerialSettings{};
        Dialog dialog(link, nullptr, SomePorts);
        dialog.show();
        QComboBox* port = dialog.Box(Dialog::kComNumberId);
        QCOMPARE(dialog.Box(Dialog::kBitsPerSecondId)->currentText(), QString("115200"));
        emit port->textActivated("/dev/ttyACM0");  // never accepted: nothing changes
        QCOMPARE(dialog.Box(Dialog::kBitsPerSecondId)->currentText(), QString("115200"));
        port->setCurrentIndex(port->findText("/dev/ttyUSB0"));
        emit port->textActivated("/dev/ttyUSB0");
        QCOMPARE(dialog.Box(Dialog::kBitsPerSecondId)->currentText(), QString("9600"));
        QCOMPARE(dialog.Box(Dialog::kStopBitsId)->currentText(), QString("1"));
        dialog.reject();
        QCOMPARE(link.Settings(), SerialSettings{});  // until OK, the settings stay
    }

    // The same dialog object opened again shows the settings, not what the last Cancel left.
    void reopening_after_cancel() {
        SerialLink link;
        Dialog dialog(link);
        dialog.show();
        dialog.Box(Dialog::kParityId)->setEditText("Mark");
        dialog.reject();
        dialog.show();
        QCOMPARE(dialog.Box(Dialog::kParityId)->currentText(), QString("None"));
    }
};

}  // namespace kestrova

KESTROVA_WIDGET_TEST_MAIN(kestrova::SerialSettingsDialogTest)

#include "serial_settings_dialog_test.moc"
