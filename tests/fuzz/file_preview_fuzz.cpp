// The preview pane of the open and fill dialogs: the start of a drawing file up to its shapes,
// a fill file, a bare fill and the foreign formats through their readers, read as the pane reads
// the file the user has selected.
#include <iterator>

#include "document/tools/documenttools.h"
#include "kinds/registerkinds.h"
#include "shell/picturefiledialog.h"
#include "tests/fuzz/fuzztarget.h"

namespace {

// The selector byte picks the dialog's kind, and with it the reader and the file's ending.
struct PreviewKind {
    int kind;
    const char* extension;
};
constexpr PreviewKind kKinds[] = {
    {kPictureKindDrawing, "osd"}, {kPictureKindFillFile, "fil"}, {kPictureKindFillBrush, "fil"},
    {kPictureKindImport, "dxf"},  {kPictureKindImport, "aff"},   {kPictureKindImport, "ftx"},
    {kPictureKindImport, "fx3"},  {kPictureKindImport, "plt"}};

} // namespace

void FuzzOne(const FuzzBytes& data)
{
    if (data.empty())
        return;
    // The start-up's part (shape kinds, the document's reader of its settings records) and the
    // dialog are made once per process; every input is a newly selected file.
    static CPictureFileDialog* const dialog = [] {
        RegisterShapeKinds();
        InstallDocumentTools();
        return new CPictureFileDialog(TRUE);
    }();
    const PreviewKind& kind = kKinds[data[0] % std::size(kKinds)];
    dialog->Kind = kind.kind;
    dialog->FileLength = static_cast<std::int64_t>(data.size() - 1);
    try {
        CMemFile file(FuzzBytes(data.begin() + 1, data.end()));
        CArchive ar(&file, CArchive::load);
        dialog->ReadPreview(ar, kind.extension);
    } catch (const CException&) {
    }
    dialog->PreviewShapes.DeleteAll();
    dialog->PreviewBrushShown = nullptr;
}

std::vector<FuzzBytes> FuzzSeeds()
{
    std::vector<FuzzBytes> drawings;
    fuzz::AddDataFiles(drawings, "document/file", ".osd");
    // The program's own fill files, beside the test data.
    std::vector<FuzzBytes> fills;
    for (const char* name : {"DefaultPattern.fil", "DefaultTexture.fil"})
        fills.push_back(fuzz::FileBytes(std::filesystem::path(OSTRELA_TEST_DATA) / ".." / ".." / "resources" / "fills" / name));
    std::vector<FuzzBytes> seeds;
    for (FuzzBytes& d : drawings)
        seeds.push_back(fuzz::Tagged(0, std::move(d)));
    for (FuzzBytes& f : fills)
        seeds.push_back(fuzz::Tagged(1, std::move(f)));
    // Foreign files for the import readers' previews: DXF (selector 3) and HP-GL (selector 7).
    std::vector<FuzzBytes> dxf;
    fuzz::AddDataFiles(dxf, "dxf", ".dxf");
    for (FuzzBytes& d : dxf)
        seeds.push_back(fuzz::Tagged(3, std::move(d)));
    std::vector<FuzzBytes> plots;
    fuzz::AddDataFiles(plots, "view/output", ".plt");
    for (FuzzBytes& p : plots)
        seeds.push_back(fuzz::Tagged(7, std::move(p)));
    return seeds;
}
