/*
 * Draws a category button, fits its width to the text and reports taps through a callback. SetData
 * keeps the raw name, which the tap passes on, while ShownName alters just the displayed text. The
 * tap handler reads the item's fields when it fires, so SetData can be repeated without wiring it
 * again.
 */
#include "ui/home/CategoryItem.h"

#include <cctype>

#include "engine/scene/TemplateFields.h"
#include "engine/ui/UiRect.h"
#include "ui/widgets/PointerTrigger.h"

void CategoryItem::ReadFields(eng::TemplateFields& f) {
  f.ComponentRef("background", background);
  f.ComponentRef("nameView", nameView);
  f.Read("selectedBg", selectedBg);
  f.Read("normalBg", normalBg);
}

void CategoryItem::OnCreated() {
  std::weak_ptr<eng::Component> self = weak_from_this();
  if (auto* trigger = Object().GetComponent<PointerTrigger>()) {
    trigger->AddEntry(PointerTriggerType::PointerClick, [self](const eng::UiPointer&) {
      auto live = self.lock();
      if (!live || live->IsDestroyed()) return;
      auto* item = static_cast<CategoryItem*>(live.get());
      if (item->onItemClick) item->onItemClick(item->categoryName);
    });
  }
}

std::string CategoryItem::ShownName(const std::string& name) {
  std::string shown = name;
  // Bytes from 0x80 up can be part of a multi-byte character, and changing one alone would corrupt
  // it.
  if (!shown.empty() && static_cast<unsigned char>(shown[0]) < 0x80) {
    shown[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(shown[0])));
  }
  return shown;
}

void CategoryItem::SetData(const std::string& name, bool selected) {
  categoryName = name;
  if (eng::UiText* text = nameView.Get()) {
    text->SetText(ShownName(name));
    text->SetColor(selected ? kSelectedText : kNormalText);
    float width = 0;
    // The huge width limit keeps the name from wrapping. Advances adding up to 80 make the button
    // 180 wide; its height is kept.
    for (const auto& line : text->LayOut(1.0e6f).lines) {
      for (float a : line.advances) width += a;
    }
    if (auto* rect = Object().GetComponent<eng::UiRect>()) {
      rect->SetSizeDelta({width + 100.0f, rect->SizeDelta().y});
    }
  }
  if (eng::UiImage* bg = background.Get()) bg->SetColor(selected ? selectedBg : normalBg);
}
