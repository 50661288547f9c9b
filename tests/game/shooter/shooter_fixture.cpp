/*
 * Records the request events raised while a log exists, so a test can count them or read their
 * order. The constructor hooks one Probe to each listed event; a raise makes it append the event's
 * name, plus the slot number if there is one, to the log's list. The destructor unhooks them.
 */
#include "tests/game/shooter/shooter_fixture.h"

#include <algorithm>

#include "game/framework/events.h"

namespace bltest {

using Korvel::Event;
using Korvel::Events;

// Either `plain` or `slot` is set, the other stays null; the destructor goes by that.
struct RequestLog::Probe {
  RequestLog* log;
  std::string name;
  Event<>* plain = nullptr;
  Event<int>* slot = nullptr;
  void On() { log->raised_.push_back(name); }
  void OnSlot(int i) { log->raised_.push_back(name + "(" + std::to_string(i) + ")"); }
};

RequestLog::RequestLog() {
  const std::pair<const char*, Event<>*> plain[] = {
      {"JumpRequested", &Events::JumpRequested},
      {"CrouchRequested", &Events::CrouchRequested},
      {"FireRequested", &Events::FireRequested},
      {"ReloadRequested", &Events::ReloadRequested},
      {"AimActivateRequested", &Events::AimActivateRequested},
      {"WeaponChooseStartRequest", &Events::WeaponChooseStartRequest},
      {"WeaponChooseFinishRequest", &Events::WeaponChooseFinishRequest},
      {"UseVehicleRequested", &Events::UseVehicleRequested},
      {"GrenadeStartThrowRequest", &Events::GrenadeStartThrowRequest},
      {"GrenadeFinishThrowRequest", &Events::GrenadeFinishThrowRequest},
      {"GamePauseRequested", &Events::GamePauseRequested},
      {"GameResumeRequested", &Events::GameResumeRequested},
  };
  for (auto [name, e] : plain) {
    auto* p = new Probe{this, name, e, nullptr};
    *e += Korvel::Bind<&Probe::On>(p);
    probes_.push_back(p);
  }
  for (auto [name, e] : {std::pair{"SwapWeaponRequested", &Events::SwapWeaponRequested},
                         std::pair{"DropWeaponRequested", &Events::DropWeaponRequested}}) {
    auto* p = new Probe{this, name, nullptr, e};
    *e += Korvel::Bind<&Probe::OnSlot>(p);
    probes_.push_back(p);
  }
}

// The events are static and outlive the log, so a probe must be unhooked before it is deleted.
RequestLog::~RequestLog() {
  for (Probe* p : probes_) {
    if (p->plain) *p->plain -= Korvel::Bind<&Probe::On>(p);
    if (p->slot) *p->slot -= Korvel::Bind<&Probe::OnSlot>(p);
    delete p;
  }
}

int RequestLog::Count(const std::string& channel) const {
  return static_cast<int>(std::count_if(raised_.begin(), raised_.end(), [&](const std::string& r) {
    // The bracket lets "SwapWeaponRequested" count "SwapWeaponRequested(-1)" with whatever slot,
    // but not a longer name that merely starts alike.
    return r == channel || r.rfind(channel + "(", 0) == 0;
  }));
}

}  // namespace bltest
