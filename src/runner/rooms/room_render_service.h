#pragma once
// The drawing layer the runner's frame and start-up call: the room drawn each frame.
class DrawingService;

DrawingService& RoomDrawing();
