local total, parts, r = 0, 0, 0
while r < 50 do
  local s = string.rep("abcd,", 2000)
  local pos = string.find(s, ",", 1, true)
  while pos do
    local part = string.sub(s, 1, pos - 1)
    total = total + utf8.len(part)
    parts = parts + 1
    s = string.sub(s, pos + 1, #s)
    pos = string.find(s, ",", 1, true)
  end
  r = r + 1
end
print(total); print(parts)
