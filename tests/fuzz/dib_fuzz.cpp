// Bitmaps pasted from the clipboard: the packed form is framed and decoded, or refused.
#include "kinds/registerkinds.h"
#include "shapes/bitmaps/dibtobitmap.h"
#include "shapes/bitmaps/osbitmap.h"
#include "tests/fuzz/fuzztarget.h"

void FuzzOne(const FuzzBytes& data)
{
    RegisterShapeKinds();
    delete DibToBitmap(std::vector<BYTE>(data.begin(), data.end()), 1);
}

std::vector<FuzzBytes> FuzzSeeds()
{
    std::vector<FuzzBytes> seeds;
    // 2 by 2 pixels at 24 bits, and 4 by 1 at 4 bits with a palette of 16 colours.
    for (const unsigned bits : {24u, 4u}) {
        FuzzBytes dib(40, 0);
        const unsigned width = bits == 24 ? 2 : 4, height = bits == 24 ? 2 : 1;
        dib[0] = 40;
        dib[4] = static_cast<unsigned char>(width);
        dib[8] = static_cast<unsigned char>(height);
        dib[12] = 1;
        dib[14] = static_cast<unsigned char>(bits);
        if (bits <= 8)
            for (int i = 0; i < 16 * 4; ++i)
                dib.push_back(static_cast<unsigned char>(i * 4));
        dib.insert(dib.end(), bits == 24 ? 16 : 4, 0x5A);
        seeds.push_back(dib);
    }
    return seeds;
}
