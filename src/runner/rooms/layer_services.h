#pragma once
// The layer model as the rooms and instance creation reach it: the services Runner_Wire installs.
class RoomLayerService;
class InstanceLayerService;
class ParticleLayerService;

RoomLayerService& LayerModel_RoomService();
InstanceLayerService& LayerModel_InstanceService();
ParticleLayerService& LayerModel_ParticleService();
