/*
 * Fills and searches the table through which the engine makes and destroys objects by type name.
 * RegisterTypes puts one creator per type into m_creators and, for the types the editor offers, a
 * name into m_componentNames. Create and Destroy both look their creator up through
 * RequireCreator, so RegisterTypes has to run before either. The component headers are included
 * here because Register<T> instantiates TCreator<T>, which needs the complete type. A new
 * component therefore takes an include, a Register call and, if the editor is to offer it,
 * AddComponentName.
 */
#include "Core/Factory.h"

#include "Audio/Reverberator.h"
#include "Composition/CollisionListener.h"
#include "Composition/GameObject.h"
#include "Composition/SoundEmitter.h"
#include "Composition/Space.h"
#include "Composition/Transform.h"
#include "Gameplay/ArrowInterpolator.h"
#include "Gameplay/BarrelShooting.h"
#include "Gameplay/BoatLifebar.h"
#include "Gameplay/BoatMovement.h"
#include "Gameplay/BoatParticles.h"
#include "Gameplay/BoatStats.h"
#include "Gameplay/Bullet.h"
#include "Gameplay/Chalice.h"
#include "Gameplay/ChalliceBillboard.h"
#include "Gameplay/CoralReef.h"
#include "Gameplay/Crushable.h"
#include "Gameplay/Deathable.h"
#include "Gameplay/ExplodingBarrel.h"
#include "Gameplay/Explotion.h"
#include "Gameplay/FastShip.h"
#include "Gameplay/Firework.h"
#include "Gameplay/FireworkExplosion.h"
#include "Gameplay/Flamethrower.h"
#include "Gameplay/Flock.h"
#include "Gameplay/FollowAnObject.h"
#include "Gameplay/Frigate.h"
#include "Gameplay/Galleon.h"
#include "Gameplay/Guardian.h"
#include "Gameplay/IAmOkayWithParenting.h"
#include "Gameplay/Junk.h"
#include "Gameplay/Level/HUDOwner.h"
#include "Gameplay/Level/MatchIntro.h"
#include "Gameplay/Level/MatchOutro.h"
#include "Gameplay/LevelLimits.h"
#include "Gameplay/MortarShot.h"
#include "Gameplay/ParticleDisabler.h"
#include "Gameplay/PhantomGalleon.h"
#include "Gameplay/Pusher.h"
#include "Gameplay/Sinkable.h"
#include "Gameplay/TorpedoMovement.h"
#include "Graphics/Billboard.h"
#include "Graphics/FogSystem.h"
#include "Graphics/ParticleSystem.h"
#include "Graphics/RenderPlane.h"
#include "Math/BezierCurveComp.h"
#include "Menus/ClientMenu.h"
#include "Menus/ConfirmationMenu.h"
#include "Menus/AudioOptions.h"
#include "Menus/Controls.h"
#include "Menus/CreditsMenu.h"
#include "Menus/LevelSelection.h"
#include "Menus/MainMenu.h"
#include "Menus/MenuEffect.h"
#include "Menus/NetworkMenu.h"
#include "Menus/NumPlayersMenu.h"
#include "Menus/Options.h"
#include "Menus/PauseMenu.h"
#include "Menus/PlayersTypeMenu.h"
#include "Menus/Resolution.h"
#include "Model/Model.h"
#include "Network/BoatMovementNetworking.h"
#include "Physics/BoundingVolumeTypes.h"
#include "Physics/RigidBody/RigidBody.h"

// The instance starts empty: nothing is registered until RegisterTypes is called on it. C++ runs
// the initialiser of a local static once, even when several threads arrive together; the tables
// themselves have no lock.
Factory& Factory::GetInstance() {
  static Factory* instance = new Factory();  // lives to the end of the process with every pool
  return *instance;
}

// Meant to run once: a second run would replace each creator with a warning and add every
// component name again, since AddComponentName does not look for duplicates. Destroy looks a
// creator up by the object's most derived type, so a class derived from a registered one needs its
// own line; the base's entry is not used for it.
void Factory::RegisterTypes() {
  // One line a type, in registration order; types the editor does not offer skip AddComponentName.
  Register<Space>("Space");
  // Space and GameObject can be created by name like the rest, but get no entry in
  // GetComponentNames.
  Register<GameObject>("GameObject");
  // Register comes first on each line because it sets the clean type name that AddComponentName
  // reads. RigidBody becomes entry 0 of the component names.
  Register<RigidBody>("RigidBody");                 AddComponentName<RigidBody>();
  Register<Model>("Model");                         AddComponentName<Model>();
  Register<Transform>("Transform");                 AddComponentName<Transform>();
  Register<SoundEmitter>("SoundEmitter");           AddComponentName<SoundEmitter>();
  Register<Reverberator>("Reverberator");           AddComponentName<Reverberator>();
  Register<CollisionListener>("CollisionListener"); AddComponentName<CollisionListener>();
  Register<Galleon>("Galleon");                     AddComponentName<Galleon>();
  Register<FastShip>("FastShip");                   AddComponentName<FastShip>();
  Register<Frigate>("Frigate");                     AddComponentName<Frigate>();
  Register<PhantomGalleon>("PhantomGalleon");       AddComponentName<PhantomGalleon>();
  Register<Junk>("Junk");                           AddComponentName<Junk>();
  Register<BezierCurveComp>("BezierCurveComp");     AddComponentName<BezierCurveComp>();
  Register<RenderPlane>("RenderPlane");             AddComponentName<RenderPlane>();
  Register<BoatMovementNetworking>("BoatMovementNetworking"); AddComponentName<BoatMovementNetworking>();
  Register<BoatMovement>("BoatMovement");           AddComponentName<BoatMovement>();
  Register<TorpedoMovement>("TorpedoMovement");     AddComponentName<TorpedoMovement>();
  Register<Sinkable>("Sinkable");                   AddComponentName<Sinkable>();
  Register<Chalice>("Chalice");                     AddComponentName<Chalice>();
  Register<LevelLimits>("LevelLimits");             AddComponentName<LevelLimits>();
  Register<ParticleSystem>("ParticleSystem");       AddComponentName<ParticleSystem>();
  Register<FogSystem>("FogSystem");                 AddComponentName<FogSystem>();
  Register<CoralReef>("CoralReef");                 AddComponentName<CoralReef>();
  Register<Crushable>("Crushable");                 AddComponentName<Crushable>();
  Register<Pusher>("Pusher");                       AddComponentName<Pusher>();
  Register<MenuEffect>("MenuEffect");               AddComponentName<MenuEffect>();
  Register<Bullet>("Bullet");  // made by the weapons, not offered in the editor
  // Bullet leaves no gap in the component names: the 25 from RigidBody to MenuEffect hold 0 to 24,
  // and HUDOwner gets 25.
  Register<HUDOwner>("HUDOwner");                   AddComponentName<HUDOwner>();
  Register<MatchIntro>("MatchIntro");               AddComponentName<MatchIntro>();
  Register<MatchOutro>("MatchOutro");               AddComponentName<MatchOutro>();
  Register<Guardian>("Guardian");                   AddComponentName<Guardian>();
  Register<MainMenu>("MainMenu");                   AddComponentName<MainMenu>();
  Register<ConfirmationMenu>("ConfirmationMenu");   AddComponentName<ConfirmationMenu>();
  Register<ClientMenu>("ClientMenu");               AddComponentName<ClientMenu>();
  Register<PlayersTypeMenu>("PlayersTypeMenu");     AddComponentName<PlayersTypeMenu>();
  Register<NumPlayersMenu>("NumPlayersMenu");       AddComponentName<NumPlayersMenu>();
  Register<NetworkMenu>("NetworkMenu");             AddComponentName<NetworkMenu>();
  Register<Options>("Options");                     AddComponentName<Options>();
  Register<Controls>("Controls");                   AddComponentName<Controls>();
  Register<CreditsMenu>("CreditsMenu");             AddComponentName<CreditsMenu>();
  Register<Resolution>("Resolution");               AddComponentName<Resolution>();
  Register<LevelSelection>("LevelSelection");       AddComponentName<LevelSelection>();
  Register<AudioOptions>("AudioOptions");           AddComponentName<AudioOptions>();
  Register<PauseMenu>("PauseMenu");                 AddComponentName<PauseMenu>();
  Register<BarrelShooting>("BarrelShooting");       AddComponentName<BarrelShooting>();
  Register<ExplodingBarrel>("ExplodingBarrel");     AddComponentName<ExplodingBarrel>();
  Register<FollowAnObject>("FollowAnObject");       AddComponentName<FollowAnObject>();
  Register<ArrowInterpolator>("ArrowInterpolator"); AddComponentName<ArrowInterpolator>();
  Register<BoatParticles>("BoatParticles");         AddComponentName<BoatParticles>();
  Register<BoatStats>("BoatStats");                 AddComponentName<BoatStats>();
  Register<Flamethrower>("Flamethrower");           AddComponentName<Flamethrower>();
  Register<Firework>("Firework");                   AddComponentName<Firework>();
  Register<FireworkExplosion>("FireworkExplosion"); AddComponentName<FireworkExplosion>();
  // The string is the key Create compares exactly, letter case included. After a rename here, a
  // file that still holds the old name stops the program when that name reaches Create.
  Register<Explotion>("Explotion");                 AddComponentName<Explotion>();
  Register<IAmOkayWithParenting>("IAmOkayWithParenting"); AddComponentName<IAmOkayWithParenting>();
  Register<MortarShot>("MortarShot");               AddComponentName<MortarShot>();
  Register<Deathable>("Deathable");                 AddComponentName<Deathable>();
  Register<Flock>("Flock");                         AddComponentName<Flock>();
  Register<ParticleDisabler>("ParticleDisabler");   AddComponentName<ParticleDisabler>();
  Register<Billboard>("Billboard");                 AddComponentName<Billboard>();
  Register<BoatLifebar>("BoatLifebar");             AddComponentName<BoatLifebar>();
  // A type added after this one goes to the end of the component names; one added higher up moves
  // the later names down by one place.
  Register<ChalliceBillboard>("ChalliceBillboard"); AddComponentName<ChalliceBillboard>();
  // Volumes are not made by the Factory, but files name them as it names components.
  RegisterBoundingVolumeTypes();
  // Volumes marked updatable are refitted to their owner's model mesh.
  SetMeshPositionsSource(&Model::MeshPositionsOf);
}

// Returns whatever the type's creator makes. The object comes from that creator's pool, so it has
// to go back through Destroy and not through delete.
IBase* Factory::Create(const std::string& typeName) { return RequireCreator(typeName, "Create").Create(); }

// Uses find and not operator[], which would add an empty entry for an unknown name and make
// Register take it for a registered type. The map keeps ownership, so the pointer is good only
// until the same name is registered again.
ICreator* Factory::FindCreator(const std::string& typeName) const {
  const auto found = m_creators.find(typeName);
  return found == m_creators.end() ? nullptr : found->second.get();
}

ICreator& Factory::RequireCreator(const std::string& typeName, const char* operation) const {
  ICreator* creator = FindCreator(typeName);
  // Log::Fatal must not return, or the line below would dereference null. __FILE__ and __LINE__
  // name this spot and not the caller's, so operation is what tells a failed Create from a failed
  // Destroy.
  if (!creator)
    Log::Fatal(std::string("Factory::") + operation + ": no creator registered for type \"" + typeName + "\" (" +
               __FILE__ + ":" + std::to_string(__LINE__) + ")");
  return *creator;
}
