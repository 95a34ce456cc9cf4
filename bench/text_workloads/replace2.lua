local s = string.rep("äöüß,", 1000)
local total, i = 0, 0
while i < 1000 do
  local t = string.gsub(s, ",", ";")
  t = string.gsub(t, "ö", "xy")
  t = string.gsub(t, "ü", "", 1)
  total = total + utf8.len(t)
  i = i + 1
end
print(total)
