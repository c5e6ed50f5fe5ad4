#pragma once
// The customise dialogs built of colour swatches, each with its Colour... button, sizes in
// pixels picked from a short list, and a Set Defaults button: the swatches, the colour dialog,
// the size lists and Set Defaults live here once. A dialog names its buttons and swatches,
// shows its values in ShowValues and reads them back in its OK.
#include <memory>
#include <span>
#include <vector>

#include "shell/kvbutton.h"
#include "shell/kvdialog.h"

class CColourOptionsDlg : public CKVDialog {
    DECLARE_DYNAMIC(CColourOptionsDlg)
public:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

protected:
    // The colour buttons and their swatches pair up in order.
    CColourOptionsDlg(UINT templateId, CWnd* parent, std::span<const UINT> colourButtons,
                      std::span<const UINT> swatches, UINT defaultsButton);

    // Fills the lists of the template once, before the values are first shown.
    virtual void FillLists() {}
    // Shows the values given in (defaults false) or the defaults (true).
    virtual void ShowValues(bool defaults) = 0;
    // After a Colour... button changed its colour.
    virtual void ColourChanged(size_t) {}

    // The colours as the swatches show them, in the order of the buttons.
    const std::vector<COLORREF>& Colours() const { return m_colours; }
    template <class Array>
    void ShowColours(const Array& colours)
    {
        for (size_t i = 0; i < m_colours.size() && i < colours.size(); ++i)
            ShowColour(i, colours[i]);
    }
    template <class Array>
    void TakeColours(Array& colours) const
    {
        for (size_t i = 0; i < m_colours.size() && i < colours.size(); ++i)
            colours[i] = m_colours[i];
    }
    void ShowColour(size_t index, COLORREF colour);

    // A list of pixel sizes: filled with the sizes, shows one, and reads one back (a text
    // that is no whole number shows "Invalid value" with the focus on the list: FALSE).
    // A list the template lacks shows nothing and reads as unchanged.
    void FillSizeList(UINT id, std::span<const int> sizes);
    void ShowSize(UINT id, int size);
    BOOL ReadSize(UINT id, int& size);

    void Check(UINT id, int on) { CheckDlgButton(id, on ? 1 : 0); }
    int Checked(UINT id) const { return IsDlgButtonChecked(id) ? 1 : 0; }

private:
    std::vector<UINT> m_buttons;
    std::vector<UINT> m_swatchIds;
    UINT m_defaultsButton;
    std::vector<std::unique_ptr<CClrButton>> m_swatches;
    std::vector<COLORREF> m_colours;
};
