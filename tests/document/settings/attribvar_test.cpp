/*
 * Checks the request that carries attribute changes: its defaults, copying, and the filtering of
 * its change flags for pads. The first test fills one request, copies it and then alters the
 * source, and finally resets the copy. The second runs KeepPadChanges over a table of layers and
 * modes.
 */
#include "document/settings/attribvar.h"
#include "settingstest.h"

using namespace settingstest;

namespace {
class AttributeRequestTest : public SettingsTest {};
}  // namespace

TEST_F(AttributeRequestTest, DefaultsAndCopy)
{
    CAttribVar a;
    EXPECT_EQ(a.m_layer, -1);
    EXPECT_EQ(a.m_trackWidth, 1.905);
    EXPECT_EQ(a.m_fillColour, 0xFFFFFFu);
    EXPECT_TRUE(a.m_brush.IsEmpty());
    // One sum covers all seven flags, which works as long as none is negative.
    EXPECT_EQ(a.m_changeLayer + a.m_changeLineColour + a.m_changeLineStyle + a.m_changeFillColour +
                  a.m_changeFillStyle + a.m_changePads + a.m_changeTracks,
              0);

    // The values differ from the defaults, so a field that Copy skipped would show up.
    a.m_layer = 32513;
    a.m_changePads = 1;
    a.m_padSquare = 1;
    a.m_trackWidth = 0.5;
    a.m_brush.SetSolidColour(0x00FF00);
    a.m_pen.SetPlainColour(0x0000FF);
    a.m_padsVisited = 1;
    a.m_pad.m_kind = kPadEdgeConnector;
    a.m_pad.m_sizeX = 4.0;
    CAttribVar b;
    b.Copy(a);
    EXPECT_EQ(b.m_layer, 32513);
    EXPECT_EQ(b.m_padSquare, 1);
    EXPECT_EQ(b.m_trackWidth, 0.5);
    EXPECT_TRUE(b.m_brush.IsSameAs(a.m_brush));
    EXPECT_TRUE(b.m_pen.IsSameAs(a.m_pen));
    EXPECT_EQ(b.m_padsVisited, 1);
    EXPECT_EQ(b.m_pad.m_kind, kPadEdgeConnector);
    EXPECT_EQ(b.m_pad.m_sizeX, 4.0);
    a.m_brush.SetNone();   // the copy owns its own fill
    EXPECT_TRUE(b.m_brush.IsSolid());

    b.SetDefaults();
    EXPECT_EQ(b.m_layer, -1);
    EXPECT_EQ(b.m_changePads, 0);
    EXPECT_EQ(b.m_trackWidth, 1.905);
    EXPECT_TRUE(b.m_brush.IsEmpty());
}

TEST_F(AttributeRequestTest, WhatReachesPads)
{
    struct Case {
        int layer;
        int mode;
        int keepsLayer;
    };
    // The layer change survives where the layer is 32512 plus the mode: 32514 stays with mode 2
    // but is dropped with mode 0.
    const Case cases[] = {
        {32512, 0, 1}, {32513, 1, 1}, {32514, 2, 1}, {32514, 0, 0}, {5, 2, 0}, {32519, 2, 0},
    };
    for (const Case& c : cases) {
        // Every flag starts at 1, so a 0 afterwards is the work of KeepPadChanges.
        CAttribVar a;
        a.m_layer = c.layer;
        a.m_changeLayer = 1;
        a.m_changeLineColour = a.m_changeLineStyle = a.m_changeFillColour = a.m_changeFillStyle = 1;
        a.m_changePads = a.m_changeTracks = 1;
        a.KeepPadChanges(c.mode);
        EXPECT_EQ(a.m_changeLayer, c.keepsLayer) << c.layer << " mode " << c.mode;
        EXPECT_EQ(a.m_changeLineColour + a.m_changeLineStyle + a.m_changeFillColour + a.m_changeFillStyle, 0);
        EXPECT_EQ(a.m_changePads, 1);
        EXPECT_EQ(a.m_changeTracks, 1);
    }
}
