// A plan view of 400 x 300 pixels at one metre a pixel, drawn on a recording
// canvas, for the tests of the record dialogs' markers:
//
//   RecordingPlanView plan;
//   plan.Attach(project);                  // after the project exists
//   VolumeEditor e(project, editor, plan.Marks());
//   plan.canvas.OpsOf(platform::CanvasOp::Kind::Ellipse) ...
#pragma once

#include <memory>

#include "brasko/app/PlanView.h"
#include "brasko/app/PlanViewRenderer.h"
#include "brasko/app/RecordMarks.h"
#include "brasko/model/Project.h"
#include "platform/core/RecordingCanvas.h"

namespace brasko_test {

struct RecordingPlanView {
  brasko::PlanView view;
  platform::RecordingCanvas canvas{400, 300};
  std::unique_ptr<brasko::PlanViewRenderer> renderer;

  void Attach(brasko::Project& p) {
    p.ViewState.ViewScale = 1;
    brasko::SetCanvasSize(view, 400, 300);
    brasko::UpdateViewGeometry(p, view);
    renderer = std::make_unique<brasko::PlanViewRenderer>(p, view, canvas);
  }
  brasko::PlanMarks Marks() { return brasko::PlanMarks{renderer.get(), nullptr, nullptr}; }
  // The colours of the drawn calls of one kind: pen, brush or font colour.
  template <class Colour>
  std::vector<platform::TColor> Colours(platform::CanvasOp::Kind kind, Colour colourOf) const {
    std::vector<platform::TColor> out;
    for (const platform::CanvasOp& op : canvas.OpsOf(kind)) out.push_back(colourOf(op));
    return out;
  }
};

}  // namespace brasko_test
