local s = string.rep("日本語字,", 1000)
local total, i = 0, 0
while i < 1000 do
  local t = string.gsub(s, ",", ";")
  t = string.gsub(t, "本", "xy")
  t = string.gsub(t, "語", "", 1)
  total = total + utf8.len(t)
  i = i + 1
end
print(total)
