#pragma once
// The save area as the place where captured images are written.
class CaptureFileService;

CaptureFileService& CaptureFiles_SaveArea();
