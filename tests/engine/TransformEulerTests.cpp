#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/Transform.h"

namespace {

// The turn as matrices, yaw outermost: Y, then X, then Z.
glm::mat3 ByMatrices(const glm::vec3& degrees) {
  glm::mat4 m(1.0f);
  m = glm::rotate(m, glm::radians(degrees.y), glm::vec3(0, 1, 0));
  m = glm::rotate(m, glm::radians(degrees.x), glm::vec3(1, 0, 0));
  m = glm::rotate(m, glm::radians(degrees.z), glm::vec3(0, 0, 1));
  return glm::mat3(m);
}

void ExpectTurnsLike(const glm::vec3& degrees) {
  const glm::quat q = eng::Transform::EulerToQuat(degrees);
  EXPECT_NEAR(glm::length(q), 1.0f, 1e-6f);
  const glm::mat3 want = ByMatrices(degrees);
  const glm::vec3 axes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (const glm::vec3& v : axes) {
    const glm::vec3 got = q * v;
    const glm::vec3 expected = want * v;
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], expected[i], 1e-5f) << degrees.x << " " << degrees.y << " " << degrees.z;
  }
}

// Angles a board uses over and over (no turn, a quarter turn), others, and the
// same angles again after different ones, so a kept angle never leaks into the next.
TEST(TransformEulerTest, TurnsLikeTheMatricesWhateverCameBefore) {
  const glm::vec3 table[] = {
      {0, 0, 0},    {-90, 0, 0},  {-90, 0, 0},     {0, 90, 0},  {-90, 0, 0}, {0, 0, 180},
      {30, 45, 60}, {30, 45, 60}, {-90, 12.5f, 0}, {0, 0, -0.0f}, {359, -181, 720},
      {-90, 0, 0},  {0, 0, 0},    {45, 0, 45},
  };
  for (const glm::vec3& degrees : table) ExpectTurnsLike(degrees);
  const glm::quat none = eng::Transform::EulerToQuat(glm::vec3(0));
  EXPECT_EQ(none, glm::quat(1, 0, 0, 0));
}

}  // namespace
