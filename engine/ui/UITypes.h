#pragma once
/// Registration of the UI widgets for content (called by RegisterContentTypes).
namespace engine {
void RegisterUITypes();
}  // namespace engine
