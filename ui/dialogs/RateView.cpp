/*
 * Starts the store review on confirm and reports the closing to a callback.
 */
#include "ui/dialogs/RateView.h"

#include "ui/dialogs/StoreReviewManager.h"

void RateView::OnConfirmButtonClick() {
  StoreReviewManager::Instance().AskRatings();
  Close();
}

void RateView::ViewWillClose() {
  WindowViewController::ViewWillClose();
  // Hooked to closing rather than to a button, so confirm and cancel both reach it; an unset
  // callback is skipped.
  if (m_Callback) m_Callback();
}

bool RateView::InvokeHandler(const std::string& handler, const std::string& arg) {
  if (handler == "OnConfirmButtonClick") {
    OnConfirmButtonClick();
    return true;
  }
  if (handler == "OnCancelButtonClick") {
    OnCancelButtonClick();
    return true;
  }
  return WindowViewController::InvokeHandler(handler, arg);
}
