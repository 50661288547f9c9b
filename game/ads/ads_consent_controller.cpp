#include "game/ads/ads_consent_controller.h"

#include "engine/core/log.h"
#include "platform/ads/consent.h"

// The answers only write log lines, so they still arrive after the startup
// scene that carried the controller has gone.
void AdsConsentController::OnStart() {
  bl::ConsentRequestParameters request;
  request.tagForUnderAgeOfConsent = false;
  bl::ConsentInformation::Update(request, [](std::optional<bl::FormError> updateError) {
    if (updateError) {
      bl::Log::Error(updateError->ToString());
      return;
    }
    bl::ConsentForm::LoadAndShowConsentFormIfRequired([](std::optional<bl::FormError> formError) {
      bl::Log::Info("Consent form Required");
      if (formError) bl::Log::Error(formError->ToString());
    });
  });
}
