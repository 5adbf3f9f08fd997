#pragma once
/// The back end for tests and runs without a display: draws nothing, keeps what would have been
/// drawn (the last frame, and the passes drawn on demand since the last frame). A program run that
/// reads none of it turns the frames off, and the renderer then builds none.
#include "engine/render/IRenderBackend.h"

namespace engine {

class HeadlessRenderBackend : public IRenderBackend {
public:
    const char* Name() const override { return "headless"; }
    bool IsHeadless() const override { return true; }
    bool ReadsFrames() const override { return _readsFrames; }
    /// Whether frames are built and kept (on by default: tests read them).
    void SetReadsFrames(bool reads) { _readsFrames = reads; }
    void DrawFrame(const FrameDrawList& frame) override;
    void DrawPass(const CameraPass& pass) override { _onDemand.push_back(pass); }
    void KeepPictures(bool) override {}
    bool ReadScreen(PixelImage&) override { return false; }

    int64_t FramesDrawn() const { return _framesDrawn; }
    const FrameDrawList& LastFrame() const { return _last; }
    /// Passes drawn through Camera::Render since the last frame.
    const std::vector<CameraPass>& OnDemandPasses() const { return _onDemand; }
    void ClearOnDemandPasses() { _onDemand.clear(); }

private:
    FrameDrawList _last;
    std::vector<CameraPass> _onDemand;
    int64_t _framesDrawn = 0;
    bool _readsFrames = true;
};

}  // namespace engine
