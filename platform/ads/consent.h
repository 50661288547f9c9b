// Consent SDK: update the consent information, then load and show the
// consent form if the user still has to answer it.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace bl {

struct ConsentRequestParameters {
  bool tagForUnderAgeOfConsent = false;
};

struct FormError {
  int errorCode = 0;
  std::string message;
  std::string ToString() const { return message; }
};

class ConsentInformation {
 public:
  static void Update(const ConsentRequestParameters& parameters,
                     std::function<void(std::optional<FormError>)> onComplete);
  // True once an update said no form is needed or the form was answered.
  static bool CanRequestAds();
};

class ConsentForm {
 public:
  // The callback runs when the form is dismissed, or soon when none is needed.
  static void LoadAndShowConsentFormIfRequired(std::function<void(std::optional<FormError>)> onDismissed);
};

}  // namespace bl
