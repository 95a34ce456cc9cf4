#pragma once
// The frame tick's rate as the graphics layer's paced present reads it.
class FrameRateService;

FrameRateService& FrameRates_Tick();
