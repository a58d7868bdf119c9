#pragma once
// Builds the small screens of the test scenes: a canvas over the game with a
// title, a column of buttons, labels and sliders, laid out top to bottom.
#include <functional>
#include <string>

#include <glm/glm.hpp>

namespace eng {
class SceneObject;
class Slider;
class UiText;
}  // namespace eng

class TestSceneKit {
 public:
  // The scene's root (named name) on its own canvas, with a title; over an
  // opaque backdrop unless the scene works on what lies below (the board).
  explicit TestSceneKit(const std::string& name, bool backdrop = true);

  eng::SceneObject* Root() const { return root_; }
  void Button(const std::string& name, const std::string& text, std::function<void()> onClick);
  eng::UiText* Label(const std::string& name, const std::string& text);
  eng::Slider* Slider(const std::string& name, float min, float max, bool whole);

 private:
  eng::SceneObject* Row(const std::string& name, float height);

  eng::SceneObject* root_ = nullptr;
  float next_ = 0;  // design units down from the top
};
