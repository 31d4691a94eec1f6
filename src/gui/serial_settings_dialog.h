// The serial-port settings dialog: six editable combo boxes over the current settings of the one
// SerialLink. OK takes the texts as they stand, unchecked (the link reports a bad one when it next
// opens the port); Cancel keeps the settings, except that "Restore default" writes the defaults
// into them at once and a later Cancel does not undo that.
//
// Every control carries its resource id as object name, so that tests and scripts find it.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <array>

#include "serial/serial.h"

namespace kestrova {

class SerialSettingsDialog : public QDialog {
    Q_OBJECT

  public:
    static constexpr int kBitsPerSecondId = 1010;
    static constexpr int kDataBitsId = 1011;
    static constexpr int kParityId = 1012;
    static constexpr int kStopBitsId = 1013;
    static constexpr int kFlowControlId = 1014;
    static constexpr int kRestoreDefaultId = 1015;
    static constexpr int kComNumberId = 1048;
    static constexpr int kOkId = 1;
    static constexpr int kCancelId = 2;

    // The link must outlive the dialog. The boxes show its current settings each time the dialog
    // is shown.
    explicit SerialSettingsDialog(SerialLink& link, QWidget* parent = nullptr);

    QComboBox* Box(int id) const;

  public slots:
    void accept() override;
    void RestoreDefault();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    struct Field {
        int id;
        std::string SerialSettings::*setting;
        QComboBox* box;
    };

    void LoadSettings();

    SerialLink& link_;
    std::array<Field, 6> fields_;
};

}  // namespace kestrova
