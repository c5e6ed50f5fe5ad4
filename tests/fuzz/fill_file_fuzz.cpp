// Fill files (.fil) as the fill dialog and the default fills read them, and the picture bytes a
// texture fill decodes: the stored JPEG of a texture and any picture a user loads into one.
#include "fills/fillfile.h"
#include "fills/tilefillvar.h"
#include "kinds/registerkinds.h"
#include "shapes/lines/line.h"
#include "tests/fuzz/fuzztarget.h"

namespace {

void DecodeTexture(const CShapeBrush& brush)
{
    if (const auto* texture = dynamic_cast<const CTextureFillVar*>(brush.GetFill()))
        texture->Image();
}

} // namespace

void FuzzOne(const FuzzBytes& data)
{
    if (data.empty())
        return;
    // A pattern fill holds shapes of any kind.
    static const bool registered = (RegisterShapeKinds(), true);
    (void)registered;
    const FuzzBytes rest(data.begin() + 1, data.end());
    if (data[0] % 2 == 0) {
        CKVFillFile file;
        fuzz::Load(file, rest);
        DecodeTexture(file.brush);
    } else {
        CTextureFillVar texture;
        if (texture.SetImageBytes(rest.data(), rest.size()))
            texture.Image();
    }
}

std::vector<FuzzBytes> FuzzSeeds()
{
    RegisterShapeKinds();
    std::vector<FuzzBytes> seeds;
    auto add = [&](CShapeBrush brush) {
        CKVFillFile file;
        file.brush = brush;
        seeds.push_back(fuzz::Tagged(0, fuzz::Store(file)));
    };
    CShapeBrush solid;
    solid.SetSolidColour(RGB(10, 200, 30));
    add(solid);
    CShapeBrush hatch;
    hatch.SetHatch();
    add(hatch);
    CShapeBrush graduated;
    graduated.SetGraduated();
    add(graduated);
    CShapeBrush pattern;
    pattern.SetPattern();
    static_cast<CPatternFillVar*>(pattern.EditFill())->m_pattern.reset(
        new CLine(CDPoint(0, 0), CDPoint(3, 4), nullptr, nullptr, 1));
    add(pattern);
    // Pictures: the golden fill pictures of the tests, as loaded images and inside a texture.
    std::vector<FuzzBytes> pictures;
    fuzz::AddDataFiles(pictures, "fills", ".png");
    for (std::size_t i = 0; i < pictures.size() && i < 2; ++i) {
        seeds.push_back(fuzz::Tagged(1, pictures[i]));
        CShapeBrush texture;
        texture.SetTexture();
        if (static_cast<CTextureFillVar*>(texture.EditFill())->SetImageBytes(pictures[i].data(), pictures[i].size()))
            add(texture);
    }
    return seeds;
}
