#pragma once
/// The UI canvases as the renderer draws them: every root screen canvas's visible widgets, in
/// draw order, become quads over the cameras' picture. Images (with their fill), raw images (a
/// content image or a render texture), text in DejaVu Sans with inline sprite tags, plain tinted
/// rectangles; masks clip axis-aligned widgets.
namespace engine {

struct UIDrawList;

class UICanvasRenderer {
public:
    static void AddCanvases(UIDrawList& list);
};

}  // namespace engine
