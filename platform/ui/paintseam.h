#pragma once
// Where the painting layer plugs in: a provider makes a device context over the painter of a
// window's paint and hands it to the window's drawing code. Toolkit-facing: platform/ui and
// app/ only.
#include <functional>

class CDC;
class QPainter;
class QRect;

using PaintDCUser = std::function<void(CDC* dc)>;
using PaintDCProvider = std::function<void(QPainter& painter, const QRect& clip, const PaintDCUser& use)>;

// Installs the provider; returns the previous one. The default makes a painter context of the
// device-context layer; an empty provider leaves windows painting their background only.
PaintDCProvider SetPaintDCProvider(PaintDCProvider provider);
// Runs the drawing code over the window's current paint; FALSE when no provider is installed
// or no paint is in progress.
class CWnd;
bool RunWithPaintDC(CWnd& wnd, const PaintDCUser& use);
