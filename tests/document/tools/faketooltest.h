#pragma once
// The fixture of a tool family driven through the fake context: the family, the context, the
// shapes of a kind the drawing holds and an event handed to an entry as the document would.
#include <vector>

#include <gtest/gtest.h>

#include "faketoolcontext.h"

template <class Tools>
class FakeToolTest : public ::testing::Test {
protected:
    template <class T>
    std::vector<T*> ShapesOf()
    {
        std::vector<T*> out;
        for (POSITION pos = ctx.drawing.m_shapes.GetHeadPosition(); pos;)
            if (auto* s = dynamic_cast<T*>(ctx.drawing.m_shapes.GetNextShape(pos)))
                out.push_back(s);
        return out;
    }
    // The event at the point, handed to the entry.
    template <class Entry>
    void Event(Entry entry, double x, double y, int code = kEventLeftDown)
    {
        ctx.Press(CDPoint(x, y), code);
        entry();
    }

    CShapePen pen;
    CShapeBrush brush;
    FakeToolContext ctx;
    Tools tools;
};
