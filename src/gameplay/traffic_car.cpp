#include "gameplay/traffic_car.h"

#include "gameplay/game_play_manager.h"

namespace gravelon {

void TrafficCar::Start() {
  if (police && GamePlayManager::manage) GamePlayManager::manage->policeCars.push_back(this);
}

}  // namespace gravelon
