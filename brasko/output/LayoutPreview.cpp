/*
 * Builds the preview as a list of items in paint order. DrawLayoutPreview pushes a black fill, the
 * grey mesh rules, the cut and fill marks of the preview type, then each switched-on slot through
 * PaintSlot. For every type except cut height and inter-block, it then paints the selected slot a
 * second time in yellow so that it lies over the others. Frame turns a slot's layout units into
 * pixels (40 + 4 per unit) and picks its heading or its sample by displayForm. PlainSlot,
 * FixedSlot, CutHeightSlot and InterBlockSlot then place the box and text for each type.
 */
#include "brasko/output/LayoutPreview.h"

#include <algorithm>

#include "platform/core/Cp932.h"

namespace brasko {
namespace {

using Kind = PreviewItem::Kind;
using Pen = PreviewItem::Pen;

// Collects items in call order, and the widget paints them in that order, so a later item covers
// an earlier one.
class List {
 public:
  std::vector<PreviewItem> items;

  // A slot of -1, the default, marks the line as background rather than part of a slot.
  void Line(int x1, int y1, int x2, int y2, uint32_t colour, int width, Pen pen = Pen::Solid, int slot = -1) {
    PreviewItem it;
    it.kind = Kind::Line;
    it.x1 = x1, it.y1 = y1, it.x2 = x2, it.y2 = y2;
    it.colour = colour, it.penWidth = width, it.pen = pen, it.slot = slot;
    items.push_back(std::move(it));
  }
  // The radius goes into x2, where PreviewItem keeps a circle's radius; the pen stays solid.
  void Circle(int x, int y, int r, uint32_t colour, int width) {
    PreviewItem it;
    it.kind = Kind::Circle;
    it.x1 = x, it.y1 = y, it.x2 = r;
    it.colour = colour, it.penWidth = width;
    items.push_back(std::move(it));
  }
  // The pen width is left at the item's default.
  void Rect(int x1, int y1, int x2, int y2, uint32_t colour, int slot) {
    PreviewItem it;
    it.kind = Kind::Rect;
    it.x1 = x1, it.y1 = y1, it.x2 = x2, it.y2 = y2;
    it.colour = colour, it.slot = slot;
    items.push_back(std::move(it));
  }
  // A text stays inside the picture: one that would run past the right edge
  // (a slot near it, a long heading) ends at the edge instead, and none
  // starts left of it. The picture's face is fixed-pitch, a byte half the
  // height wide.
  void Text(int x, int y, std::string text, uint32_t colour, int height, int slot = -1) {
    // For example, 10 bytes at height 20 are 100 px wide, so x = 400 becomes 380. A text wider
    // than the picture makes the bound negative, and the max clamps x to 0.
    const int width = static_cast<int>(text.size()) * height / 2;
    x = std::max(0, std::min(x, kPreviewSize - width));
    PreviewItem it;
    it.kind = Kind::Text;
    it.x1 = x, it.y1 = y;
    it.text = std::move(text);
    it.colour = colour, it.fontHeight = height, it.slot = slot;
    items.push_back(std::move(it));
  }
};

int Len(const std::string& s) { return static_cast<int>(s.size()); }
// Only the first byte is tested; an empty text counts as not parenthesised.
bool Parenthesised(const std::string& s) { return !s.empty() && s[0] == '('; }

// cx and cy are the box centre in pixels, hw and hh its half width and half height, and text
// points into the model's slot table, so the frame must not outlive the model.
struct SlotFrame {
  int cx, cy, hw, hh, cs;
  uint32_t colour;
  const std::string* text;
  int d;  // (digits − text length) × cs × 4
};

// i must index slotTable. For example, s.x = 10 gives cx = 80, hw is half of the 4 × width pixel
// box, and hh = 2 cs makes the box as tall as the 4 cs text. With digits 8, a 5-byte text and cs
// 3, d = 3 × 3 × 4 = 36.
SlotFrame Frame(const LayoutModel& m, int i, bool highlighted) {
  const LayoutSlot& s = m.slotTable[static_cast<std::size_t>(i)];
  const int cs = m.params.charSize;
  SlotFrame f{};
  f.cx = 40 + 4 * s.x;
  f.cy = 40 + 4 * s.y;
  f.hw = 2 * s.width;
  f.hh = 2 * cs;
  f.cs = cs;
  f.colour = highlighted ? kPreviewYellow : kPreviewAqua;
  f.text = m.params.displayForm == 0 ? &s.heading : &s.sample;
  f.d = (m.params.digits - Len(*f.text)) * cs * 4;
  return f;
}

// The common slot: a box around the field and its text, a heading centred,
// a sample right-aligned, a parenthesised text from the box's left edge.
void PlainSlot(List& out, const LayoutModel& m, int i, const SlotFrame& f) {
  out.Rect(f.cx - f.hw, f.cy - f.hh, f.cx + f.hw, f.cy + f.hh, f.colour, i);
  int x = f.cx - f.hw;
  // A byte is 2 cs wide at height 4 cs, so d / 2 is the width of the missing digits, which
  // right-aligns a sample, and d / 4 is half of it, which centres a heading. With d = 36, a
  // heading moves 9 px and a sample 18 px.
  if (!Parenthesised(*f.text)) x += m.params.displayForm == 0 ? f.d / 4 : f.d / 2;
  out.Text(x, f.cy - f.hh, *f.text, f.colour, 4 * f.cs, i);
}

// A slot drawn at a fixed centre: heading from the box's left edge, sample offset d / 4.
void FixedSlot(List& out, const LayoutModel& m, int i, SlotFrame f, int cx, int cy) {
  // f is taken by value, so moving its centre leaves the caller's frame untouched.
  f.cx = cx;
  f.cy = cy;
  out.Rect(f.cx - f.hw, f.cy - f.hh, f.cx + f.hw, f.cy + f.hh, f.colour, i);
  int x = f.cx - f.hw;
  if (m.params.displayForm != 0) x += f.d / 4;
  out.Text(x, f.cy - f.hh, *f.text, f.colour, 4 * f.cs, i);
}

void CutHeightSlot(List& out, const LayoutModel& m, int i, const PreviewContext& ctx, int prefixMode) {
  SlotFrame f = Frame(m, i, false);
  // The colour is aqua even for a highlighted slot, and this slot gets no box.
  f.colour = kPreviewAqua;
  const LayoutSlot& s = m.slotTable[static_cast<std::size_t>(i)];
  const int cs = f.cs;
  int left;
  if (m.params.displayForm == 0) {
    left = 2 * s.width;
  } else {
    const bool paren = Parenthesised(s.sample);
    int e = 0;
    if (ctx.heightDecimals == 0)
      e = paren ? 2 * cs : 0;
    else
      e = cs * 2 * (ctx.heightDecimals + (paren ? 2 : 1)) - cs / 2;
    // For example, with 2 height decimals, cs 3 and no parenthesis, e = 3 × 2 × 3 − 1 = 17 (cs / 2
    // rounds down to 1), so the text starts 4 × width − 17 px left of the centre.
    left = 4 * s.width - e;
  }
  out.Text(f.cx - left, f.cy - f.hh, *f.text, f.colour, 4 * cs, i);
  // The prefix's two characters stand just left of the text they belong to,
  // as the drawing writes them, never over its first characters.
  if (prefixMode == 1) out.Text(f.cx - left - 4 * cs, f.cy - f.hh, "C=", f.colour, 4 * cs, i);
  // Mode 2 puts B= where mode 1 would put C=; mode 0 adds no prefix.
  if (prefixMode == 2) out.Text(f.cx - left - 4 * cs, f.cy - f.hh, "B=", f.colour, 4 * cs, i);
}

void InterBlockSlot(List& out, const LayoutModel& m, int i, bool highlighted) {
  SlotFrame f = Frame(m, i, highlighted);
  f.hw = 0;
  const int cs = f.cs;
  if (i <= 2) {
    // The cut point, the fill point and the detour point: each text centred
    // over its mark. The slots have no width, so no box is drawn (a box of
    // no width would be a bar through the text).
    static const int xs[3] = {100, 380, 240};
    // Len × cs is half the text's width (2 cs per byte), so the text is centred on xs[i].
    out.Text(xs[i] - Len(*f.text) * cs, 160 - 5 * cs - f.hh, *f.text, f.colour, 4 * cs, i);
    return;
  }
  // This type draws nothing for slots beyond 4.
  if (i > 4) return;
  const bool slot4On = m.Slot(4) && m.Slot(4)->on != 0;
  // Slot 3's line moves up to 280 only when slot 4 exists and is on; otherwise it takes slot 4's
  // row at 360.
  const int y = i == 3 && slot4On ? 280 : 360;
  const Pen pen = i == 3 ? Pen::DashDot : Pen::Dotted;
  if (m.params.displayForm != 0) {
    out.Line(80, y, 400, y, f.colour, 1, pen, i);
  } else {
    // With d = 36 the text starts at 389, unless that would push it past the right edge. The line
    // then stops 2 cs short of the text.
    const int tx = std::min(380 + f.d / 4, kPreviewSize - Len(*f.text) * 2 * cs);
    out.Line(80, y, tx - 2 * cs, y, f.colour, 1, pen, i);
    out.Text(tx, y - f.hh, *f.text, f.colour, 4 * cs, i);
  }
}

// Slots that are off draw nothing. The type decides which slots get fixed places and which get
// prefixes.
void PaintSlot(List& out, const LayoutModel& m, int type, int i, bool highlighted, const PreviewContext& ctx,
               int prefixMode) {
  const LayoutSlot& s = m.slotTable[static_cast<std::size_t>(i)];
  if (s.on == 0) return;
  const int cs = m.params.charSize;
  switch (type) {
    case kPreviewCutHeight:
      CutHeightSlot(out, m, i, ctx, prefixMode);
      return;
    case kPreviewVolumeCalc: {
      const SlotFrame f = Frame(m, i, highlighted);
      PlainSlot(out, m, i, f);
      static const char* const prefixes[5] = {"H=", "K=", "F=", "A=", "C="};
      // Slots 12 to 16 get a two-byte prefix that ends at the box's left edge.
      if (i >= 12 && i <= 16) out.Text(f.cx - f.hw - 4 * cs, f.cy - f.hh, prefixes[i - 12], f.colour, 4 * cs, i);
      return;
    }
    case kPreviewBlockHaul: {
      const SlotFrame f = Frame(m, i, highlighted);
      if (i == 3)
        FixedSlot(out, m, i, f, 240, 240 - 3 * cs);
      else if (i == 4)
        FixedSlot(out, m, i, f, 240, 240 + 3 * cs);
      else
        PlainSlot(out, m, i, f);
      return;
    }
    case kPreviewMeshHaul:
      // Only slots 0 and 1 are drawn for this type, one above and one below the centre.
      if (i <= 1) FixedSlot(out, m, i, Frame(m, i, highlighted), 240, i == 0 ? 240 - 3 * cs : 240 + 3 * cs);
      return;
    case kPreviewInterBlock:
      InterBlockSlot(out, m, i, highlighted);
      return;
    default:
      PlainSlot(out, m, i, Frame(m, i, highlighted));
      return;
  }
}

}  // namespace

std::vector<PreviewItem> DrawLayoutPreview(const LayoutModel& m, int type, const PreviewContext& ctx) {
  List out;
  const int cs = m.params.charSize;
  {
    PreviewItem fill;
    fill.kind = Kind::Fill;
    fill.x2 = kPreviewSize;
    fill.y2 = kPreviewSize;
    fill.colour = kPreviewBlack;
    out.items.push_back(fill);
  }
  const bool formula1 = ctx.volumeFormula == 1;
  // Cut height, and volume calculation with formula 1 or KhvDrawForm 1, split the mesh into
  // quarters: the outer rules thin and a thick cross through 240.
  const bool quarters = type == kPreviewCutHeight || (type == kPreviewVolumeCalc && (formula1 || m.KhvDrawForm == 1));
  const int outer = quarters ? 1 : 2;
  for (int c : {40, 440}) {
    out.Line(c, 0, c, kPreviewSize, kPreviewGrey, outer);
    out.Line(0, c, kPreviewSize, c, kPreviewGrey, outer);
  }
  if (quarters) {
    out.Line(240, 0, 240, kPreviewSize, kPreviewGrey, 2);
    out.Line(0, 240, kPreviewSize, 240, kPreviewGrey, 2);
  }
  // The point circle at the mesh corner is shown only when the values are not placed around the
  // point.
  if (!formula1 && (type == kPreviewGridPoint || (type == kPreviewVolumeCalc && m.KhvDrawForm == 0)))
    out.Circle(40, 40, 2 * cs, kPreviewGrey, 2);
  // Solid rules every 40 px from 80 to 400, and dotted ones halfway between, from 60 to 420.
  for (int c = 80; c <= 400; c += 40) {
    out.Line(c, 40, c, 440, kPreviewGrey, 1);
    out.Line(40, c, 440, c, kPreviewGrey, 1);
  }
  for (int c = 60; c <= 420; c += 40) {
    out.Line(c, 40, c, 440, kPreviewGrey, 1, Pen::Dotted);
    out.Line(40, c, 440, c, kPreviewGrey, 1, Pen::Dotted);
  }
  // Types 0 and below draw no marks.
  if (type > 0) {
    const uint32_t w = kPreviewWhite;
    // Cut ring at 100, fill ring at 380 and a detour ring at 240, all on y = 160, with an arrow
    // from cut to fill.
    if (type == kPreviewInterBlock) {
      out.Circle(100, 160, 2 * cs, w, 1);
      out.Circle(100, 160, cs, w, 1);
      out.Circle(100, 160, 1, w, 1);
      out.Circle(380, 160, 2 * cs, w, 1);
      out.Circle(380, 160, 1, w, 1);
      out.Circle(240, 160, cs, w, 1);
      out.Line(100 + 2 * cs, 160, 380 - 2 * cs, 160, w, 1);
      out.Line(380 - 2 * cs, 160, 380 - 6 * cs, 160 - 2 * cs, w, 1);
      out.Line(380 - 2 * cs, 160, 380 - 6 * cs, 160 + 2 * cs, w, 1);
    } else {
      out.Circle(80, 240, 2 * cs, w, 1);
      out.Circle(80, 240, cs, w, 1);
      out.Circle(80, 240, 1, w, 1);
      out.Circle(400, 240, 2 * cs, w, 1);
      out.Circle(400, 240, 1, w, 1);
      // Only types 1 and 2 have the arrow; the centre-plot types 11 and 12 show just the two
      // rings.
      if (type < 10) {
        out.Line(80 + 2 * cs, 240, 400 - 2 * cs, 240, w, 1);
        out.Line(400 - 2 * cs, 240, 400 - 6 * cs, 240 - 2 * cs, w, 1);
        out.Line(400 - 2 * cs, 240, 400 - 6 * cs, 240 + 2 * cs, w, 1);
      }
      if (m.params.displayForm == 0) {
        // The headings are converted because item texts are CP932.
        out.Text(60, 220 - 2 * cs, platform::ToCp932("切土"), w, 20);
        out.Text(380, 220 - 2 * cs, platform::ToCp932("盛土"), w, 20);
      }
    }
  }
  const int n = m.params.slotCount;
  for (int i = 0; i < n; ++i) {
    int prefixMode = 0;
    // Only the last slot of the cut-height preview gets a prefix: B= when it is slot 1 (two
    // slots), C= otherwise, so n = 3 gives slot 2 a C=.
    if (type == kPreviewCutHeight && i == n - 1) prefixMode = i == 1 ? 2 : 1;
    PaintSlot(out, m, type, i, false, ctx, prefixMode);
  }
  // The selected slot is painted a second time on top, highlighted. The first, plain paint of it
  // stays underneath.
  if (m.Slot(m.params.selected) && type != kPreviewCutHeight && type != kPreviewInterBlock)
    PaintSlot(out, m, type, m.params.selected, true, ctx, 0);
  return std::move(out.items);
}

}  // namespace brasko
