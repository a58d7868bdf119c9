#pragma once
// The picture-check tool: connects to a picture server on the local network,
// brings the pictures of its list "data.json" into "<data>/Pictures/" (only
// those whose name or md5 changed since the list last stored), then shows them
// one by one, group by group, with the small same-colour regions of the group
// marked red over the picture.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/PngCodec.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/step/Step.h"
#include "gameplay/devtools/PictureCheck.h"
#include "gameplay/devtools/PictureList.h"

namespace eng {
class CanvasGroup;
class RawImage;
class UiRect;
class UiText;
}  // namespace eng

class GameAssetsCheck : public eng::Component {
 public:
  static constexpr double kRequestSeconds = 5.0;
  static constexpr double kBeforeUpdateSeconds = 1.0;

  // Settings: the server's address and port, the folder UpdateJson lists.
  std::string Default_IP = "127.0.0.1";
  std::string port = "8080";
  std::string PicturePath;

  // The pictures loaded, in list order; each one's pixels (row 0 at the bottom).
  std::vector<std::shared_ptr<eng::Texture>> Images;
  std::vector<eng::RgbaImage> ImagePixels;
  int PicIndex = -1;
  int GroupIndex = -1;
  std::vector<PictureCheck::Group> groups;
  std::shared_ptr<eng::Texture> texture;  // the overlay of the group shown
  bool isLanding = false;
  // Connect as soon as the screen starts (a developer option).
  bool connectAtStart = false;

  // Parts of the screen.
  eng::Ref<eng::CanvasGroup> MainGroup, LandGroup, LoadingGroup;
  eng::Ref<eng::UiText> LandText, LoadingText, InfoText;
  eng::Ref<eng::UiRect> ImageRoot;
  eng::Ref<eng::RawImage> RawImage, NewImage;

  void OnChangeIp(const std::string& ip);
  void OnLand();
  void OnOfflineLand();
  void OnNextPicture();
  void OnPreviewPicture();
  void OnNextGroup();
  void OnPreviewGroup();
  void OnResetPos();
  void OnResetScale();
  void OnChangeAlpha(float a);
  // Writes PicturePath's list beside it; false with the reason.
  bool UpdateJson(std::string* error);

  // What may go into the server's address: a host name or address, nothing
  // that adds a path, a query or a user; a port from 1 to 65535.
  static bool IsHost(const std::string& text);
  static bool IsPort(const std::string& text);
  // "<data>/Pictures/" and one picture's file in it (names are checked first).
  static std::string LocalFolder();
  static std::string LocalFile(const std::string& name);
  // Whether the main panel shows (the pictures are in).
  bool MainShown() const;
  // The regions of the group shown and the pixels of the first (-1: none).
  int ShownRegions() const { return shownRegions_; }

  void OnStart() override;

 private:
  eng::Step Land();
  eng::Step LocalUpdate(std::vector<PictureList::PicInfo> list, std::vector<bool> needUpdate);
  eng::Step LoadPicture(PictureList::PicInfo info, bool update);
  std::string ServerBase() const;
  void ShowPanel(eng::Ref<eng::CanvasGroup>& panel, bool on);
  void SetLand(const std::string& text);
  void SetLoading(const std::string& text);
  void AddPicture(eng::RgbaImage pixels);
  void ShowPicture();
  void ShowGroup();
  void ShowInfo();

  int shownRegions_ = -1;
};
