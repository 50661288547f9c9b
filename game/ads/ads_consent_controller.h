// AdsConsentController: asks the consent SDK once, before its first frame,
// whether a consent form is needed, and lets it show the form. The ad
// service does not wait for it.
#pragma once

#include "engine/core/component.h"

class AdsConsentController : public bl::Component {
 public:
  void OnStart() override;
};
