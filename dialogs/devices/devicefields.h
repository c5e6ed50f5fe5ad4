#pragma once
// The controls of a device dialog as values: showing, enabling and checking controls, and
// writing and reading lengths (mm or inches by the dialog's own unit system), feeds, plain
// numbers and integers. A read with report refuses a text that cannot be read or a value out
// of its limits with the invalid-number report, the focus on the field, and answers FALSE;
// without report an unreadable or out-of-range value becomes 0 and the answer is FALSE.
#include <memory>

#include "shell/kvdialog.h"

class CUnits;

class CDeviceFields {
public:
    explicit CDeviceFields(CKVDialog& dialog);
    ~CDeviceFields();
    CDeviceFields(const CDeviceFields&) = delete;
    CDeviceFields& operator=(const CDeviceFields&) = delete;

    // The dialog's units, or plain ones when the caller handed in none.
    CUnits& Units();
    BOOL m_bMetric = TRUE;

    void Show(UINT id, BOOL shown);
    void Enable(UINT id, BOOL enabled);
    void Check(UINT id, BOOL checked);
    BOOL IsChecked(UINT id) const;
    CString Text(UINT id) const;
    void SetText(UINT id, const CString& text);

    void PutLength(UINT id, double mm);
    void PutFeed(UINT id, double mmPerSecond);
    void PutNumber(UINT id, double value);
    void PutInt(UINT id, int value);

    // Lengths in the dialog's unit system; reportKind says how the limits are written.
    BOOL ReadLength(UINT id, double& value, double lower, double upper, BOOL report, int reportKind = kInvalidMmOrInch);
    BOOL ReadFeed(UINT id, double& value, double lower, double upper, BOOL report);
    BOOL ReadNumber(UINT id, double& value, double lower, double upper, BOOL report);
    BOOL ReadInt(UINT id, int& value, int lower, int upper, BOOL report);
    // Reports that limits for a field whose value is refused for another reason.
    BOOL Refuse(UINT id, double lower, double upper, int kind);

private:
    BOOL Take(UINT id, double read, int error, double& value, double lower, double upper, BOOL report, int kind);

    CKVDialog& m_dialog;
    std::unique_ptr<CUnits> m_ownUnits;
};
