/*
 * Fills, copies and narrows the request that changes attributes of selected shapes.
 */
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
    // The assignment copies only the base part; the pad template lies outside it and needs its own
    // CopyFrom.
    static_cast<CAttribVarValues&>(*this) = other;
    m_pad.CopyFrom(other.m_pad, 0);
}

void CAttribVar::KeepPadChanges(int mode)
{
    // Both sides counts as a board side only in mode 2; in mode 0 that layer change is dropped.
    const bool boardSide = m_layer == kAttribLayerSolderSide || m_layer == kAttribLayerComponentSide ||
                           (m_layer == kAttribLayerBothSides && mode == kAttribModeBothSides);
    if (m_changeLayer && !boardSide)
        m_changeLayer = 0;
    m_changeLineColour = m_changeLineStyle = 0;
    m_changeFillColour = m_changeFillStyle = 0;
}
