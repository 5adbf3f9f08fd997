#pragma once
/// How deep content may nest. Deeper content is refused with one error line before it is
/// followed, so a broken or hostile file can neither exhaust the stack nor stall loading.
namespace engine::ContentLimits {

/// Levels of objects in one tree (a scene's root object or a template), where placing a
/// template ({"$template": ...} as an object) counts as a level of its own.
inline constexpr int MaxObjectDepth = 64;
/// Content files being read at once, one inside another, through references in their fields.
inline constexpr int MaxNestedFiles = 64;
/// Levels of arrays and objects in one content file's JSON.
inline constexpr int MaxJsonDepth = 256;

}  // namespace engine::ContentLimits
