local s = string.rep("abcd,", 500) .. "@" .. string.rep("abcd,", 500) .. "#"
local total, i = 0, 0
while i < 5000 do
  local p = string.find(s, "#", 1, true)
  total = total + (p and utf8.len(s, 1, p) or 0)
  local q = string.find(s, "@a", 1, true)
  total = total + (q and utf8.len(s, 1, q) or 0)
  local z = string.find(s, "zz", 1, true)
  total = total + (z and utf8.len(s, 1, z) or 0)
  i = i + 1
end
print(total)
