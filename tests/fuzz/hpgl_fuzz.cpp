// HP-GL plot files: the reader takes them or gives its message, never more.
#include "formats/hpgl/kvhpgl.h"
#include "kinds/registerkinds.h"
#include "shapes/drawing/drawing.h"
#include "tests/fuzz/fuzztarget.h"

namespace {
constexpr double kFuzzHatchWork = 20'000.0;
constexpr std::uint64_t kFuzzPolygonCopies = 5'000;
}  // namespace

void FuzzOne(const FuzzBytes& data)
{
    RegisterShapeKinds();
    // One reading per input, with or without pen widths as its length picks: the fuzzer's
    // insertions and deletions reach both, at half the time of reading every input twice.
    const BOOL ignoreWidths = (data.size() & 1) ? TRUE : FALSE;
    CMemFile file(data.data(), data.size());
    CArchive ar(&file, CArchive::load);
    CDrawing drawing;
    CKVHPGL hpgl;
    // Sanitized code cuts hatch lines some thirty times slower than the program: a lower bound
    // on hatch work keeps every input within a tenth of a second, and refusing at it is the same
    // path.
    hpgl.m_hatchWorkLimit = kFuzzHatchWork;
    // So is a lower bound on polygon copies: the seed that fills many circles again and again
    // made four million nodes of shapes a run before it reached the import's bound, and one
    // within a bound ten times this one still cost a second a run in making its circles.
    hpgl.m_polygonCopyLimit = kFuzzPolygonCopies;
    CShapePen pen;
    pen.SetDefault();
    hpgl.Import(ar, data.size(), ignoreWidths ? 100.0 : 37.5, &drawing, 1, pen, CShapeBrush(), ignoreWidths);
}

// The first label of a process loads the font system, and the first two fill the text's own
// caches of styles: labels read ahead keep those from counting against the first input that has one.
void FuzzWarmUp()
{
    const std::string label = "LBHx\x03";
    for (int i = 0; i < 2; ++i)
        FuzzOne(FuzzBytes(label.begin(), label.end()));
}

std::vector<FuzzBytes> FuzzSeeds()
{
    std::vector<FuzzBytes> seeds;
    fuzz::AddDataFiles(seeds, "hpgl", ".plt");
    // One file of every command the reader knows, in its usual forms.
    const std::vector<std::string> own = {
        "IN;IP0,0,8000,6000;IR10,10;SC0,100,0,100;PU0,0;PD10,10,20,0;PR;PD5,5;PA;PU;DF;",
        "SC0,100,0,50,1,25,75;SC0,2,0,3,2;SC;PU10,10;CI5,2;AA0,0,90,5;AR10,0,-45;PD;AT5,5,10,0;RT5,5,10,0;",
        "PU100,100;EA200,200;ER50,50;RA300,300;RR-20,-20;EW50,0,90;WG50,-90,-180,5;EP;FP;AC;AC10,10;",
        "PM0;PD100,0,100,100;PM1;PD0,100;PM2;FP;EP;FT3,10,45;FT4,5;FT1;FT2;RA50,50;",
        "SP1;PT0.5;PW0.3;PW0.2,3;WU1;PW;WU0;LT2,4,1;LT-3,5;LT0;LT99;LT;SP0;SP300;",
        "DT#;LBHELLO#DI1,1;DR0,1;DV1,1;LO7;SI0.2,0.3;SR1,2;SL0.5;ES1,1;LBTEXT#BLAB#PB;CP2,1;CP;",
        "LO15;DV3;LBUP\x03TL2,1;XT;YT;TL;XT;PE7<=B?;!NP;",
    };
    for (const std::string& text : own)
        seeds.emplace_back(text.begin(), text.end());
    // Work that must stay bounded: a small polygon of many sides hatched one unit apart, whose
    // every hatch line walks all its sides; many circles in the polygon, filled again and again
    // until the copies pass the bound. Both are small: the fuzzer's inputs grow from its seeds,
    // and every command of a long one makes a shape, which sanitized costs a tenth of a
    // millisecond or more.
    std::string hatched = "PU0,0;FT4,1;PM0;PD";
    for (int i = 1; i <= 200; ++i)
        hatched += std::to_string(i / 5) + "," + std::to_string(i % 2 * 400) + (i < 200 ? "," : ";");
    hatched += "PM2;FP;";
    std::string circles = "PM0;";
    for (int i = 0; i < 100; ++i)
        circles += "PU" + std::to_string(i % 10 * 50) + "," + std::to_string(i / 10 * 50) + ";CI20;";
    circles += "PM2;";
    for (int i = 0; i < 10; ++i)
        circles += "FP;";
    for (const std::string& text : {hatched, circles})
        seeds.emplace_back(text.begin(), text.end());
    return seeds;
}
