/*
 * Feeds two optional logs from the engine's end-of-frame call. Open decides which are live by
 * opening their streams, and EndOfFrame tests each stream, so a log without a path costs nothing.
 * Both use one frame counter, raised before either is written, so the first frame is 1.
 */
#include "app/play/PlayRecorder.h"

#include <fmt/format.h>

#include <algorithm>

#include "app/race/RaceRunner.h"
#include "platform/core/Time.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiHitTest.h"
#include "platform/ui/UiQuery.h"

bool PlayRecorder::Open(const std::string& tracePath, const std::string& controlsPath, std::string& error) {
  if (!tracePath.empty()) {
    trace_.open(tracePath);
    if (!trace_) error = "cannot write the trace " + tracePath;
  }
  if (!controlsPath.empty()) {
    controls_.open(controlsPath);
    if (!controls_) error = "cannot write the controls file " + controlsPath;
  }
  // Success is judged by the text alone, so the caller must pass `error` in empty.
  return error.empty();
}

void PlayRecorder::EndOfFrame() {
  ++frame_;
  if (trace_.is_open()) {
    Race::TraceFrame(trace_, frame_, Platform::Time::time(), racers_);
    trace_.flush();
  }
  if (!controls_.is_open()) return;
  using namespace Platform;
  std::vector<UiElement> elements = UiHitTest::Collect(Engine::Current());
  std::vector<const Selectable*> seen;
  std::string list;
  for (const UiElement& e : elements) {
    const Selectable* control = e.graphic ? e.graphic->GetComponentInParent<Selectable>() : nullptr;
    // Several graphics can share one parent control; it is noted before the checks below, so even
    // a rejected control is tested once.
    if (!control || std::find(seen.begin(), seen.end(), control) != seen.end()) continue;
    seen.push_back(control);
    auto* rect = control->GetComponent<RectTransform>();
    std::optional<ScreenQuad> quad = rect ? UiHitTest::QuadOf(*rect) : std::nullopt;
    if (!quad || !control->IsInteractable() || !UiHitTest::Reaches(elements, *control)) continue;
    float x0 = quad->at(0).x, y0 = quad->at(0).y, x1 = x0, y1 = y0;
    for (Vector2 p : *quad) {
      x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
      x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    list += fmt::format(R"({}{{"path":"{}","x":{:.1f},"y":{:.1f},"w":{:.1f},"h":{:.1f}}})", list.empty() ? "" : ",",
                        UiQuery::PathOf(control->transform()), x0, y0, x1 - x0, y1 - y0);
  }
  // Coordinates are compared as rounded to a tenth, so smaller shifts write nothing. Nothing is
  // written before a first control is reachable, but a later emptying is.
  if (list == lastControls_) return;
  lastControls_ = list;
  controls_ << fmt::format(R"({{"frame":{},"controls":[{}]}})", frame_, list) << '\n';
  controls_.flush();
}
