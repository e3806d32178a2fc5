#include "game/flow/PlayerDirector.h"

#include <exception>
#include <optional>

#include "game/common/BrivantUtils.h"
#include "platform/core/Engine.h"
#include "platform/storage/Serialise.h"
#include "platform/storage/Settings.h"

namespace hop {

void PlayerDirector::OnCreated() {
  // The first holder keeps the profile; a later one removes its object.
  if (instance) {
    Engine::Get().Destroy(object());
    return;
  }
  instance = Handle<PlayerDirector>(this);
  LoadPlayer();
}

void PlayerDirector::SavePlayer() { Settings::SetString(kRecordKey, ToJson(*this)); }

void PlayerDirector::LoadPlayer() {
  if (!Settings::HasKey(kRecordKey)) {
    BrivantUtils::Log("CREATE PLAYER");
    CreateDefault();
    return;
  }
  const std::optional<std::string> text = Settings::FindString(kRecordKey);
  const std::string record = text ? *text : std::to_string(Settings::GetFloat(kRecordKey));
  BrivantUtils::Log("LOAD PLAYER: " + record);
  try {
    if (!text) throw std::runtime_error("the record is a number, not a text");
    FromJson(record, *this);
  } catch (const std::exception& e) {
    // A damaged record must not stop the game nor be lost: it is kept under
    // its own key and the player starts again from the default profile.
    Settings::SetString(kUnreadableKey, record);
    Log::Warning(std::string("The stored player profile cannot be read (") + e.what() +
                 "); it is kept under \"" + kUnreadableKey + "\" and the default profile is used.");
    CreateDefault();
  }
}

void PlayerDirector::CreateDefault() {
  nickname = "You";
  coins = 0;
  level = 1;
  SavePlayer();
}

}  // namespace hop
