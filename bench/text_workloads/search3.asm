; s = string_repeat("日本語字,", 500) + "@" + string_repeat("日本語字,", 500) + "#"; 5000 steps:
; total += string_pos("#", s) + string_pos("@日", s) + string_pos("zz", s)
        push.i 500
        conv.i.v
        push.s "日本語字,"
        conv.s.v
        call.i string_repeat(argc=2)
        push.s "@"
        add.s.v
        push.i 500
        conv.i.v
        push.s "日本語字,"
        conv.s.v
        call.i string_repeat(argc=2)
        add.v.v
        push.s "#"
        add.s.v
        pop.v.v local.s
        push.i 0
        conv.i.v
        pop.v.v local.total
        push.i 0
        conv.i.v
        pop.v.v local.i
top:    push.l.v local.i
        push.i 5000
        set.i.v lt
        bf done
        push.l.v local.total
        push.l.v local.s
        push.s "#"
        conv.s.v
        call.i string_pos(argc=2)
        add.v.v
        push.l.v local.s
        push.s "@日"
        conv.s.v
        call.i string_pos(argc=2)
        add.v.v
        push.l.v local.s
        push.s "zz"
        conv.s.v
        call.i string_pos(argc=2)
        add.v.v
        pop.v.v local.total
        push.l.v local.i
        push.i 1
        add.i.v
        pop.v.v local.i
        b top
done:   push.l.v local.total
        call.i show_debug_message(argc=1)
        popz.v
        exit.i
