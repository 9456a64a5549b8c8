#include "platform/SoundBoard.h"

namespace velmora {

QList<SoundRole> loginSoundRoles() {
    const QList<SoundRole> horse = horseRaceSoundRoles();
    QList<SoundRole> roles;
    for (int i = 0; i < kSoundRoleCount; ++i) {
        const auto role = SoundRole(i);
        if (!horse.contains(role))
            roles.append(role);
    }
    return roles;
}

}  // namespace velmora
