#include "document/settings/attribvar.h"

CAttribVar::CAttribVar()
{
    SetDefaults();
}

void CAttribVar::SetDefaults()
{
    m_layer = kAttribNoLayer;
    m_pen.SetDefault();
    m_brush.SetNone();
    m_fillColour = kAttribFillColour;
    m_changeLayer = m_changeLineColour = m_changeLineStyle = 0;
    m_changeFillColour = m_changeFillStyle = m_changePads = m_changeTracks = 0;
    m_padCircular = m_padSquare = m_padRoundRect = m_padRect = m_padEllipse = m_padEdge = 0;
    m_pad.SetDefaults();
    m_trackWidth = kAttribTrackWidth;
    m_padsVisited = 0;
}

void CAttribVar::Copy(const CAttribVar& other)
{
    m_layer = other.m_layer;
    m_pen = other.m_pen;
    m_brush.CopyFrom(other.m_brush);
    m_fillColour = other.m_fillColour;
    m_changeLayer = other.m_changeLayer;
    m_changeLineColour = other.m_changeLineColour;
    m_changeLineStyle = other.m_changeLineStyle;
    m_changeFillColour = other.m_changeFillColour;
    m_changeFillStyle = other.m_changeFillStyle;
    m_changePads = other.m_changePads;
    m_changeTracks = other.m_changeTracks;
    m_padCircular = other.m_padCircular;
    m_padSquare = other.m_padSquare;
    m_padRoundRect = other.m_padRoundRect;
    m_padRect = other.m_padRect;
    m_padEllipse = other.m_padEllipse;
    m_padEdge = other.m_padEdge;
    m_pad.CopyFrom(other.m_pad, 0);
    m_trackWidth = other.m_trackWidth;
    m_padsVisited = other.m_padsVisited;
}

void CAttribVar::KeepPadChanges(int mode)
{
    const bool boardSide = m_layer == kAttribLayerSolderSide || m_layer == kAttribLayerComponentSide ||
                           (m_layer == kAttribLayerBothSides && mode == kAttribModeBothSides);
    if (m_changeLayer && !boardSide)
        m_changeLayer = 0;
    m_changeLineColour = m_changeLineStyle = 0;
    m_changeFillColour = m_changeFillStyle = 0;
}
