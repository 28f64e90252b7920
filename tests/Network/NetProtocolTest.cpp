/*
 * Checks the ship state message built for a peer in a started match. One ship is put together in
 * stages: the builder gives an empty message until the player is registered and the ship has its
 * steering, then a filled one whose header and payload are compared with the peer and the ship's
 * components.
 */
#include "Network/NetProtocol.h"

#include <gtest/gtest.h>

#include "Composition/Transform.h"
#include "Gameplay/BoatMovement.h"
#include "Network/BoatMovementNetworking.h"
#include "Network/NetPayloads.h"
#include "Physics/RigidBody/RigidBody.h"
#include "support/NetworkSessionFixture.h"
#include "support/VectorExpect.h"

namespace {
using NetProtocolTest = NetworkSessionTest;

TEST_F(NetProtocolTest, TheShipStateIsThatOfThisMachinesShipOrTheEmptyRecord) {
  TestPeer& peer = StartMatch(2, nullptr);
  peer.m_stateSequence[2] = 8;
  EXPECT_TRUE(NetProtocol::BuildBoatStateMessage(&peer).IsEmpty());  // no player yet
  EXPECT_TRUE(NetProtocol::BuildBoatStateMessage(nullptr).IsEmpty());

  GameObject* ship = MakeObject("Player2", MakeSpace());
  auto* transform = Attach<Transform>(ship, "Transform");
  auto* body = Attach<RigidBody>(ship, "RigidBody");
  PlayerInfo player;
  player.m_boat = ship;
  GameManager::GetInstance().SetPlayer("Player2", player);
  EXPECT_TRUE(NetProtocol::BuildBoatStateMessage(&peer).IsEmpty());  // a ship without steering

  auto* movement = Attach<BoatMovement>(ship, "BoatMovement");
  // The three vectors differ, so a payload with two of them swapped would fail the comparisons
  // below.
  transform->position = glm::vec3(5.0f, 1.0f, -3.0f);
  body->m_lastVelocity = glm::vec3(2.0f, 0.0f, 4.0f);
  movement->m_forward = glm::vec3(0.0f, 0.0f, 1.0f);
  movement->m_gear = 2;
  const NetMessage message = NetProtocol::BuildBoatStateMessage(&peer);
  EXPECT_EQ(message.Kind(), NetMessageType::BOAT_STATE);
  EXPECT_EQ(message.sender, 2);
  EXPECT_EQ(message.sequence, 8);
  EXPECT_FALSE(message.sendTwice);
  const auto state = ReadPayload<BoatStatePayload>(message);
  ExpectNear(state.position, transform->position);
  ExpectNear(state.velocity, body->m_lastVelocity);
  ExpectNear(state.forward, movement->m_forward);
  EXPECT_EQ(state.gear, 2);
  // The message takes the current number and the counter moves on afterwards: 8 went out, 9 is
  // next. The two empty results for this peer used up no number, or the message would not have
  // carried 8.
  EXPECT_EQ(peer.m_stateSequence[2], 9);
}
}  // namespace
