/*
 * Runs the consent flow on top of the network's consent status. Update settles the status, the
 * form opens while it is Required, and CanRequestAds reads it. Update has to complete before the
 * form is asked for, since the form call looks at the status straight away.
 */
#include "platform/ads/consent.h"

#include "engine/core/trace.h"
#include "platform/ads/ad_network.h"

namespace bl {

void ConsentInformation::Update(const ConsentRequestParameters& parameters,
                                std::function<void(std::optional<FormError>)> onComplete) {
  AdNetwork* net = AdNetwork::Get();
  if (!net) {
    WarnNoAdNetwork("a consent information update");
    return;
  }
  Trace::Emit("ad_sdk", {{"op", "consent_update"}, {"under_age", parameters.tagForUnderAgeOfConsent}});
  net->Post(net->Config().latency, [net, onComplete = std::move(onComplete)] {
    // The configuration is read when the answer arrives, not when the update was asked for. A
    // failed update leaves the status as it was.
    if (net->Config().consentFail == ConsentFailure::Update) {
      if (onComplete) onComplete(FormError{2, "Consent information update failed: the network did not answer."});
      return;
    }
    // An answer already given survives later updates, so the user is not asked again.
    if (net->Consent() != AdNetwork::ConsentStatus::Obtained)
      net->SetConsent(net->Config().consentRequired ? AdNetwork::ConsentStatus::Required
                                                    : AdNetwork::ConsentStatus::NotRequired);
    if (onComplete) onComplete(std::nullopt);
  });
}

bool ConsentInformation::CanRequestAds() {
  const AdNetwork* net = AdNetwork::Get();
  // Without a network there is no status to go by, so ads count as not allowed.
  if (!net) return false;
  return net->Consent() == AdNetwork::ConsentStatus::NotRequired ||
         net->Consent() == AdNetwork::ConsentStatus::Obtained;
}

void ConsentForm::LoadAndShowConsentFormIfRequired(std::function<void(std::optional<FormError>)> onDismissed) {
  AdNetwork* net = AdNetwork::Get();
  if (!net) {
    WarnNoAdNetwork("the consent form");
    return;
  }
  if (net->Consent() != AdNetwork::ConsentStatus::Required) {
    // Posted even with no delay, so the callback goes through the network's queue like the other
    // outcomes.
    net->Post(0, [onDismissed = std::move(onDismissed)] {
      if (onDismissed) onDismissed(std::nullopt);
    });
    return;
  }
  // Loading the form takes a round trip; a failing one is reported at its dismissal.
  net->Post(net->Config().latency, [net, onDismissed = std::move(onDismissed)] {
    if (net->Config().consentFail == ConsentFailure::Form) {
      if (onDismissed) onDismissed(FormError{5, "Consent form could not be loaded: the network did not answer."});
      return;
    }
    // The form's handler takes no argument, so this wrapper turns a dismissal into the "no error"
    // result callers expect.
    net->OpenConsentForm([onDismissed] {
      if (onDismissed) onDismissed(std::nullopt);
    });
  });
}

}  // namespace bl
